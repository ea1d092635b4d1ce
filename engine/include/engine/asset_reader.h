#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace engine {

/// Reads the bytes of asset files: pictures, sounds, particle definitions, skeletons. A host that
/// keeps its assets in its own package (an Android app's APK) supplies one; the default reads files.
class AssetReader {
public:
    virtual ~AssetReader() = default;
    /// The whole file at `path` (as the texture cache resolves names) into `bytes`; false when it
    /// cannot be read.
    [[nodiscard]] virtual bool read(const std::string& path, std::vector<std::uint8_t>& bytes) const = 0;
};

/// Reads paths from the file system.
class FolderAssetReader final : public AssetReader {
public:
    [[nodiscard]] bool read(const std::string& path, std::vector<std::uint8_t>& bytes) const override;
};

/// The reader every asset is read through: the one set, else a FolderAssetReader.
const AssetReader& assetReader();
/// Sets the reader (not owned; it must outlive its use); null puts the folder reader back.
void setAssetReader(const AssetReader* reader);

} // namespace engine
