#pragma once

// GL ES 2 entry points, looked up at run time from whatever context the host made current, so the
// same code draws into an SDL context on a desktop and into a Java-owned one on Android.
#define GL_GLES_PROTOTYPES 0
#include <GLES3/gl3.h>

#include <string>

namespace engine::gl {

/// Finds a GL function by name ("glDrawElements") in the current context; null when it has none.
using ProcLoader = void* (*)(const char* name);

// clang-format off
#define GLIMMER_GL_CORE_FUNCTIONS(X)                                                               \
    X(ACTIVETEXTURE, ActiveTexture) X(ATTACHSHADER, AttachShader)                                  \
    X(BINDATTRIBLOCATION, BindAttribLocation) X(BINDBUFFER, BindBuffer)                            \
    X(BINDFRAMEBUFFER, BindFramebuffer) X(BINDTEXTURE, BindTexture)                                \
    X(BLENDEQUATIONSEPARATE, BlendEquationSeparate) X(BLENDFUNCSEPARATE, BlendFuncSeparate)        \
    X(BUFFERDATA, BufferData) X(CHECKFRAMEBUFFERSTATUS, CheckFramebufferStatus)                    \
    X(CLEAR, Clear) X(CLEARCOLOR, ClearColor) X(COLORMASK, ColorMask)                              \
    X(COMPILESHADER, CompileShader) X(CREATEPROGRAM, CreateProgram) X(CREATESHADER, CreateShader)  \
    X(DELETEBUFFERS, DeleteBuffers) X(DELETEFRAMEBUFFERS, DeleteFramebuffers)                      \
    X(DELETEPROGRAM, DeleteProgram) X(DELETESHADER, DeleteShader) X(DELETETEXTURES, DeleteTextures)\
    X(DISABLE, Disable) X(DISABLEVERTEXATTRIBARRAY, DisableVertexAttribArray)                      \
    X(DRAWELEMENTS, DrawElements) X(ENABLE, Enable)                                                \
    X(ENABLEVERTEXATTRIBARRAY, EnableVertexAttribArray) X(FINISH, Finish) X(FLUSH, Flush)          \
    X(FRAMEBUFFERTEXTURE2D, FramebufferTexture2D) X(GENBUFFERS, GenBuffers)                        \
    X(GENFRAMEBUFFERS, GenFramebuffers) X(GENTEXTURES, GenTextures) X(GETBOOLEANV, GetBooleanv)    \
    X(GETERROR, GetError) X(GETINTEGERV, GetIntegerv) X(GETPROGRAMINFOLOG, GetProgramInfoLog)      \
    X(GETPROGRAMIV, GetProgramiv) X(GETSHADERINFOLOG, GetShaderInfoLog) X(GETSHADERIV, GetShaderiv)\
    X(GETSTRING, GetString) X(GETUNIFORMLOCATION, GetUniformLocation)                              \
    X(GETVERTEXATTRIBIV, GetVertexAttribiv) X(GETFLOATV, GetFloatv) X(ISENABLED, IsEnabled)        \
    X(LINKPROGRAM, LinkProgram) X(READPIXELS, ReadPixels) X(SCISSOR, Scissor)                      \
    X(SHADERSOURCE, ShaderSource) X(TEXIMAGE2D, TexImage2D) X(TEXPARAMETERI, TexParameteri)        \
    X(UNIFORM1I, Uniform1i) X(USEPROGRAM, UseProgram) X(VERTEXATTRIBPOINTER, VertexAttribPointer)  \
    X(VIEWPORT, Viewport)

// Only in contexts of GL ES 3 or desktop GL 3.2 and later: fences and vertex arrays.
#define GLIMMER_GL_LATER_FUNCTIONS(X)                                                              \
    X(FENCESYNC, FenceSync) X(CLIENTWAITSYNC, ClientWaitSync) X(DELETESYNC, DeleteSync)            \
    X(BINDVERTEXARRAY, BindVertexArray) X(GENVERTEXARRAYS, GenVertexArrays)                        \
    X(DELETEVERTEXARRAYS, DeleteVertexArrays)
// clang-format on

/// The functions of one context.
struct Functions {
#define GLIMMER_GL_MEMBER(upper, name) PFNGL##upper##PROC name = nullptr;
    GLIMMER_GL_CORE_FUNCTIONS(GLIMMER_GL_MEMBER)
    GLIMMER_GL_LATER_FUNCTIONS(GLIMMER_GL_MEMBER)
#undef GLIMMER_GL_MEMBER

    /// Looks every function up in the current context; false, with the first missing name in
    /// `missing`, when a GL ES 2 one is absent. The later ones stay null where the version lacks them.
    [[nodiscard]] bool load(ProcLoader loader, std::string& missing);
    /// The context's version string ("OpenGL ES 3.2 Mesa ...", "4.5 (Compatibility Profile) ...").
    std::string version;
    /// Fence sync objects can bound the frames in flight.
    bool hasFences() const { return FenceSync && ClientWaitSync && DeleteSync; }
    /// Vertex array objects: the renderer keeps its bindings in one of its own.
    bool hasVertexArrays() const { return BindVertexArray && GenVertexArrays && DeleteVertexArrays; }
};

/// True when a version string names GL ES 3.0 or later, or desktop GL 3.2 or later.
bool hasLaterFunctions(const std::string& version);

} // namespace engine::gl
