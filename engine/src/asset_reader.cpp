/*
 * Gives the whole process one asset reader: the installed one, or a reader of plain files while
 * none is set.
 */
#include "engine/asset_reader.h"

#include <fstream>
#include <iterator>

namespace engine {
namespace {

const AssetReader* g_reader = nullptr;

} // namespace

bool FolderAssetReader::read(const std::string& path, std::vector<std::uint8_t>& bytes) const {
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    return !in.bad();
}

const AssetReader& assetReader() {
    static const FolderAssetReader folder;
    return g_reader ? *g_reader : folder;
}

// The reader is not owned and must outlive its use; null brings back the folder reader.
void setAssetReader(const AssetReader* reader) { g_reader = reader; }

} // namespace engine
