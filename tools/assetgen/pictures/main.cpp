// assetgen-pictures: renders the picture groups under assets/pictures/, the particle
// definitions and the skeleton into the runtime asset folder, plus review sheets.
#include "particles.hpp"
#include "render.hpp"
#include "rig.hpp"

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <mutex>
#include <set>
#include <thread>

using namespace assetgen;

namespace {

// The ASSETGEN_ macros must expand to string literals, since they are joined to their neighbours
// at compile time.
const char* kUsage =
    "usage: assetgen-pictures [--group NAME]... [--out DIR] [--review DIR] [--assets DIR]\n"
    "                         [--jobs N] [--stamp FILE] [--depfile FILE] [--check LIST] [--list]\n"
    "  --group NAME  render one group (a folder of assets/pictures/, or \"particles\", \"skeleton\", \"desktop\");\n"
    "                repeat for several; all groups when none is named\n"
    "  --out DIR     runtime asset folder (default " ASSETGEN_OUT_DIR ")\n"
    "  --review DIR  contact sheets and previews (default " ASSETGEN_REVIEW_DIR ")\n"
    "  --assets DIR  asset sources (default " ASSETGEN_SOURCE_DIR ")\n"
    "  --jobs N      render threads (default: all cores)\n"
    "  --stamp FILE  touch FILE after a successful run (for the build)\n"
    "  --depfile FILE  after a successful run, write the source files read (the groups' own and\n"
    "                those of other groups that their previews show) as a make rule for the stamp\n"
    "  --check LIST  print the names in LIST (one per line) that no group produces; no rendering\n"
    "  --list        print every runtime name the groups produce; no rendering\n"
    "  --measure SVG ID  print the ink rectangle of one element (x y width height, SVG units)\n";

struct Options {
    std::vector<std::string> groups;
    fs::path out = ASSETGEN_OUT_DIR, review = ASSETGEN_REVIEW_DIR, assets = ASSETGEN_SOURCE_DIR;
    fs::path twemoji = ASSETGEN_TWEMOJI_DIR;
    // An empty path means the option was not given; main tests for that.
    fs::path stamp, check, depfile;
    // hardware_concurrency may return 0 when the number of cores is unknown, hence the lower limit
    // of 1.
    unsigned jobs = std::max(1u, std::thread::hardware_concurrency());
    bool list = false;
};

std::mutex g_printMutex;

// Messages from the render threads go out one whole line at a time. They use stderr, which leaves
// stdout to the names and figures that --check, --list and --measure print.
void say(const std::string& line) {
    std::lock_guard<std::mutex> lock(g_printMutex);
    std::cerr << line << "\n";
}

// All groups: every folder of assets/pictures/ with a manifest, then particles and skeleton.
std::vector<std::string> discoverGroups(const Options& o) {
    std::vector<std::string> groups;
    const fs::path pics = o.assets / "pictures";
    if (fs::exists(pics))
        for (const auto& e : fs::directory_iterator(pics))
            if (e.is_directory() && fs::exists(e.path() / "pictures.json")) groups.push_back(e.path().filename());
    // Directory order is unspecified, so sorting makes the order of the groups repeatable. The
    // special groups are added afterwards and stay at the end.
    std::sort(groups.begin(), groups.end());
    if (fs::exists(o.assets / "particles")) groups.push_back("particles");
    if (fs::exists(o.assets / "desktop")) groups.push_back("desktop");
    if (fs::exists(o.assets / "skeleton" / "rig.json")) groups.push_back("skeleton");
    return groups;
}

// Must agree with discoverGroups: the three special groups sit directly under the asset folder,
// the others under pictures/.
fs::path groupDir(const Options& o, const std::string& g) {
    if (g == "particles" || g == "skeleton" || g == "desktop") return o.assets / g;
    return o.assets / "pictures" / g;
}

// Files a special group copies as they are: particle definitions, the desktop entry.
std::vector<fs::path> copiedFiles(const fs::path& dir, const char* extension) {
    // `extension` includes its dot, as in ".plist". A missing folder gives an empty list, so
    // callers need not test for the group first.
    std::vector<fs::path> files;
    if (fs::exists(dir))
        for (const auto& e : fs::directory_iterator(dir))
            if (e.path().extension() == extension) files.push_back(e.path());
    std::sort(files.begin(), files.end());
    return files;
}

// `all` points into `manifests`, so that vector must not grow once `all` is filled. Moving a World
// keeps the pointers good, but a copy would still point into the original.
struct World {
    std::vector<Manifest> manifests; // every group with a pictures.json
    std::vector<const Manifest*> all;
};

// Loads the manifests of all groups, not only the wanted ones, because parents, previews and the
// check for duplicate names reach across groups. `wanted` decides which problems are fatal.
World loadWorld(const Options& o, const std::vector<std::string>& groups, const std::set<std::string>& wanted) {
    World w;
    for (const auto& g : groups) {
        const fs::path dir = groupDir(o, g);
        if (!fs::exists(dir / "pictures.json")) continue;
        try {
            w.manifests.push_back(loadManifest(g, dir));
        } catch (const Error& e) {
            // A broken manifest stops the run only if its group is being built; otherwise it is
            // left out with a note, and names it would have supplied are unknown to the rest of
            // the run.
            if (wanted.count(g)) throw;
            say(std::string("note: ignoring another group's broken manifest: ") + e.what());
        }
    }
    // Done after the last push_back, as growth of the vector would move the manifests and leave
    // these pointers dangling.
    for (const auto& m : w.manifests) w.all.push_back(&m);
    // One runtime name, one source.
    std::map<std::string, std::string> producer;
    for (const auto& m : w.manifests)
        for (const auto& p : m.pictures) {
            // emplace keeps the first producer and reports the clash through `fresh`. If groups a
            // and b both make x.png, building b or a fails, while building only c goes ahead.
            auto [it, fresh] = producer.emplace(p.file, m.group);
            if (!fresh && (wanted.count(m.group) || wanted.count(it->second)))
                throw Error(p.where + ": \"" + p.file + "\" is also produced by group " + it->second);
        }
    return w;
}

// Compares the listed names with everything the groups would produce. Names without a source go to
// stdout, notes and totals to stderr, and the result is the process exit code: 1 if anything is
// missing.
int runCheck(const Options& o, const std::vector<std::string>& groups, const World& w) {
    std::set<std::string> produced;
    for (const auto& m : w.manifests)
        for (const auto& p : m.pictures) produced.insert(p.file);
    for (const auto& f : copiedFiles(o.assets / "particles", ".plist")) produced.insert(f.filename());
    for (const auto& f : copiedFiles(o.assets / "desktop", ".desktop")) produced.insert(f.filename());
    if (std::find(groups.begin(), groups.end(), "skeleton") != groups.end())
        for (const auto& n : rigOutputNames(o.assets / "skeleton")) produced.insert(n);
    std::ifstream in(o.check);
    if (!in) throw Error(o.check.string() + ": cannot be read");
    std::string line;
    int missing = 0, skipped = 0, listed = 0;
    std::set<std::string> names;
    while (std::getline(in, line)) {
        // getline leaves the carriage return of a CRLF list in place, and with it no name would
        // match.
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (line.empty() || line[0] == '#') continue;
        // Recorded before the sound test, so `names` holds the complete list for the reverse
        // comparison below.
        names.insert(line);
        // The length test comes first because size() - 4 would wrap round for shorter names.
        if (line.size() > 4 && line.substr(line.size() - 4) == ".mp3") {
            ++skipped;
            continue;
        }
        ++listed;
        if (!produced.count(line)) {
            std::cout << line << "\n";
            ++missing;
        }
    }
    // The reverse direction is only a note and does not affect the exit code.
    for (const auto& p : produced)
        if (!names.count(p)) say("note: produced but not in the list: " + p);
    say(std::to_string(missing) + " of " + std::to_string(listed) + " picture/data names have no source (" +
        std::to_string(skipped) + " sounds not checked: the audio tool makes them)");
    return missing ? 1 : 0;
}

// Descends into nodes, so a skeleton nested at any depth is found.
bool usesSkeleton(const std::vector<PreviewLayer>& layers) {
    return std::any_of(layers.begin(), layers.end(),
                       [](const PreviewLayer& l) { return l.skeleton || usesSkeleton(l.children); });
}

// Make rule: the stamp depends on every file listed (paths escaped for make and ninja).
std::string dependencyRule(const fs::path& target, const std::set<fs::path>& files) {
    auto escaped = [](const fs::path& p) {
        std::string out;
        for (char c : p.string()) {
            if (c == ' ' || c == '#' || c == '\\') out += '\\';
            if (c == '$') out += '$';
            out += c;
        }
        return out;
    };
    std::string rule = escaped(target) + ":";
    // One file per continued line. The set is ordered, so the same files give the same text and an
    // unchanged depfile is not rewritten.
    for (const auto& f : files) rule += " \\\n  " + escaped(f);
    return rule + "\n";
}

// Renders one group and its review; readElsewhere gains the files of other groups (manifests,
// SVGs, the skeleton's sources) that its previews read.
bool buildGroup(const Options& o, const std::string& group, const World& w, std::set<fs::path>& readElsewhere) {
    const fs::path dir = groupDir(o, group);
    // Stays null for a group without a pictures.json; the rendering and the review with its
    // previews are then skipped.
    const Manifest* manifest = nullptr;
    for (const auto& m : w.manifests)
        if (m.group == group) manifest = &m;
    // Atomic because the render threads update them without a lock.
    std::atomic<int> written{0}, unchanged{0};
    std::atomic<bool> failed{false};
    // Filled by the workers under renderedMutex and kept until the end of the function, since the
    // contact sheet and the previews draw from these surfaces.
    std::map<std::string, Surface> rendered;
    std::mutex renderedMutex;

    if (manifest) {
        // Index of the next picture to take. Each worker's next++ yields a different number, so no
        // picture is rendered twice and a slow one does not hold up the rest.
        std::atomic<size_t> next{0};
        auto worker = [&] {
            // One cache per worker: the renders share none, and so take no lock here.
            SvgCache cache(o.twemoji);
            for (size_t i; (i = next++) < manifest->pictures.size();) {
                const Picture& pic = manifest->pictures[i];
                try {
                    std::vector<std::string> warnings;
                    Surface s = renderPicture(pic, *manifest, w.all, cache, warnings);
                    // Warnings are printed but do not fail the group.
                    for (const auto& wn : warnings) say("warning: " + wn);
                    (writeIfChanged(o.out / pic.file, encodePng(s.get())) ? written : unchanged)++;
                    // Taken only for the map insertion; rendering, encoding and writing have
                    // already run in parallel.
                    std::lock_guard<std::mutex> lock(renderedMutex);
                    rendered[pic.file] = std::move(s);
                } catch (const std::exception& e) {
                    // Caught inside the thread, because an exception leaving a std::thread ends
                    // the program. The worker then goes on to the next picture, so one run reports
                    // the errors of all broken pictures.
                    say(std::string("error: ") + e.what());
                    failed = true;
                }
            }
        };
        std::vector<std::thread> threads;
        // No more threads than pictures; with an empty manifest no thread is started.
        const unsigned n = std::min<unsigned>(o.jobs, static_cast<unsigned>(manifest->pictures.size()));
        for (unsigned t = 0; t < n; ++t) threads.emplace_back(worker);
        // After the joins `rendered` and the counters are final, and the code below uses them
        // without the mutex.
        for (auto& t : threads) t.join();
    }

    // For the main thread's work after the workers have ended: the rig and the previews.
    SvgCache cache(o.twemoji);
    try {
        if (group == "particles") {
            for (const auto& f : copiedFiles(dir, ".plist")) {
                const std::string text = readFile(f);
                // Checked before writing, so a file without a dictionary does not replace the one
                // in the output folder.
                if (text.find("<dict>") == std::string::npos) throw Error(f.string() + ": no <dict> in the plist");
                (writeIfChanged(o.out / f.filename(), text) ? written : unchanged)++;
            }
        }
        if (group == "particles" && !o.review.empty()) {
            fs::create_directories(o.review);
            // Runs after the copies, as it is given the output folder along with the sources.
            writeParticleSheet(dir, o.out, o.review);
        }
        if (group == "desktop")
            for (const auto& f : copiedFiles(dir, ".desktop"))
                (writeIfChanged(o.out / f.filename(), readFile(f)) ? written : unchanged)++;
        if (group == "skeleton") {
            buildRig(dir, o.out, cache);
            // No count is taken from buildRig, so the summary line gets a fixed three.
            written += 3;
            if (!o.review.empty()) {
                fs::create_directories(o.review);
                writePoseSheets(dir, o.out, o.review);
            }
        }
    } catch (const std::exception& e) {
        say(std::string("error: ") + e.what());
        failed = true;
    }
    // The review must not start after a failure: `rendered` would lack the pictures that failed.
    if (failed) return false;

    // Review output: contact sheet and previews.
    if (!o.review.empty() && manifest) {
        try {
            fs::create_directories(o.review);
            std::vector<std::pair<std::string, cairo_surface_t*>> items;
            // The list borrows raw surface pointers that `rendered` still owns. operator[] would
            // insert an empty surface for an unknown name, but at this point every picture of the
            // manifest has been stored.
            for (const auto& p : manifest->pictures) items.emplace_back(p.file, rendered[p.file].get());
            writeIfChanged(o.review / (group + "_sheet.png"), encodePng(composeSheet(group, items).get()));

            PreviewPictures pictures(w.all, cache, rendered);
            // Stays empty without a rig.json, and the loop over previews below tests for that
            // before counting the rig's files.
            SkeletonPainter skeleton;
            const fs::path rigDir = o.assets / "skeleton";
            if (fs::exists(rigDir / "rig.json")) skeleton = rigPainter(rigDir, cache);
            // Once a preview shows the skeleton, every regular file directly in its folder counts
            // as read, so a change to one of them makes the stamp out of date.
            for (const auto& pv : manifest->previews)
                if (skeleton && usesSkeleton(pv.layers))
                    for (const auto& f : fs::directory_iterator(rigDir))
                        if (f.is_regular_file()) readElsewhere.insert(f.path());
            for (const auto& pv : manifest->previews) {
                Surface s = composePreview(
                    pv, w.all, [&](const Picture& p) { return pictures.surface(p); }, skeleton,
                    group + "/pictures.json");
                writeIfChanged(o.review / (group + "_" + pv.name + ".png"), encodePng(s.get()));
            }
            // The two iterators come from separate calls, so filesRead must go on returning a
            // reference to one container, not a copy. It is asked only after the previews have
            // been composed.
            readElsewhere.insert(pictures.filesRead().begin(), pictures.filesRead().end());
        } catch (const std::exception& e) {
            // A failed review fails the group as well, although its runtime files are already
            // written.
            say(std::string("error: review: ") + e.what());
            return false;
        }
    }
    say(group + ": " + std::to_string(written) + " written, " + std::to_string(unchanged) + " unchanged");
    return true;
}

} // namespace

// Reads the options, then checks, lists or builds the chosen groups. Exit codes: 0 for success, 1
// for an error or for names found missing by --check, 2 for a bad command line.
int main(int argc, char** argv) {
    Options o;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        // Takes the argument after the current option and advances `i`, so the loop does not read
        // the value as an option.
        auto value = [&]() -> std::string {
            if (i + 1 >= argc) {
                std::cerr << "assetgen-pictures: " << a << " needs a value\n" << kUsage;
                std::exit(2);
            }
            return argv[++i];
        };
        if (a == "--group")
            o.groups.push_back(value());
        else if (a == "--out")
            o.out = value();
        else if (a == "--review")
            o.review = value();
        else if (a == "--assets")
            o.assets = value();
        else if (a == "--twemoji")
            o.twemoji = value();
        else if (a == "--stamp")
            o.stamp = value();
        else if (a == "--depfile")
            o.depfile = value();
        else if (a == "--check")
            o.check = value();
        else if (a == "--list")
            o.list = true;
        else if (a == "--measure") {
            // The declarators are evaluated left to right, so the SVG comes first and the id
            // second. Measuring happens at once, during parsing, so --twemoji counts only if it
            // stands before --measure.
            const std::string svg = value(), id = value();
            try {
                SvgDoc doc(svg, o.twemoji);
                RsvgRectangle r{};
                if (!doc.hasElement(id)) throw Error(svg + ": no element with id \"" + id + "\"");
                if (!doc.inkRect(id, r)) throw Error(svg + ": #" + id + " draws nothing");
                std::printf("%.2f %.2f %.2f %.2f\n", r.x, r.y, r.width, r.height);
                return 0;
            } catch (const std::exception& e) {
                std::cerr << "error: " << e.what() << "\n";
                return 1;
            }
        } else if (a == "--jobs")
            o.jobs = static_cast<unsigned>(std::max(1, std::atoi(value().c_str())));
        else if (a == "--help" || a == "-h") {
            std::cout << kUsage;
            return 0;
        } else {
            std::cerr << "assetgen-pictures: unknown argument " << a << "\n" << kUsage;
            return 2;
        }
    }
    try {
        // Waits until all arguments are parsed, so --assets may stand anywhere on the command
        // line.
        const std::vector<std::string> groups = discoverGroups(o);
        std::vector<std::string> chosen = o.groups.empty() ? groups : o.groups;
        // A misspelt group is refused before anything is loaded or written.
        for (const auto& g : chosen)
            if (std::find(groups.begin(), groups.end(), g) == groups.end())
                throw Error("no group \"" + g +
                            "\" (groups: assets/pictures/<name>/pictures.json, particles, skeleton, desktop)");
        const World w = loadWorld(o, groups, std::set<std::string>(chosen.begin(), chosen.end()));
        // Both query modes return before the output folder is created. They cover all groups
        // found, whatever --group names, and --check wins if both are given.
        if (!o.check.empty()) return runCheck(o, groups, w);
        if (o.list) {
            for (const auto& m : w.manifests)
                for (const auto& p : m.pictures) std::cout << p.file << "\n";
            for (const auto& f : copiedFiles(o.assets / "particles", ".plist"))
                std::cout << f.filename().string() << "\n";
            for (const auto& f : copiedFiles(o.assets / "desktop", ".desktop"))
                std::cout << f.filename().string() << "\n";
            if (std::find(groups.begin(), groups.end(), "skeleton") != groups.end())
                for (const auto& n : rigOutputNames(o.assets / "skeleton")) std::cout << n << "\n";
            return 0;
        }
        fs::create_directories(o.out);
        bool ok = true;
        std::set<fs::path> sources;
        // The call stands to the left of &&, so the remaining groups are still built after one
        // fails and their errors show in the same run.
        for (const auto& g : chosen) ok = buildGroup(o, g, w, sources) && ok;
        // Leaving before the stamp is written keeps it out of date after a failure, so the build
        // runs the tool again.
        if (!ok) return 1;
        if (!o.stamp.empty()) {
            fs::create_directories(o.stamp.parent_path());
            // Written directly and not through writeIfChanged: the content is the same each time,
            // and it is the new modification time that tells the build the work is done.
            std::ofstream(o.stamp, std::ios::trunc) << "ok\n";
        }
        if (!o.depfile.empty()) {
            if (o.stamp.empty()) throw Error("--depfile needs --stamp: the rule is for the stamp");
            // the groups' own sources too: a rule without prerequisites is dropped by the build
            for (const auto& g : chosen)
                for (const auto& f : fs::recursive_directory_iterator(groupDir(o, g)))
                    if (f.is_regular_file()) sources.insert(f.path());
            // By now `sources` holds both the files other groups lent to the previews and the
            // chosen groups' own. The target is made absolute, whichever way --stamp was spelled.
            writeIfChanged(o.depfile, dependencyRule(fs::absolute(o.stamp), sources));
        }
        return 0;
    } catch (const std::exception& e) {
        std::cerr << "error: " << e.what() << "\n";
        return 1;
    }
}
