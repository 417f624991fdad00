// Feeds arbitrary bytes to the map loader as a map file, with the game's own tile
// definitions: every document must load or be refused, only the JSON reader itself may
// raise an error, and a loaded map must hold four full layers of well-typed tiles.
#include "kelJSON/kelJSONStream.h"
#include "world/MapHandler.h"

#include <cstdint>
#include <exception>
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>

using Vellmarch::MapHandler;

namespace
{
const std::string BasePath = std::string(VELLMARCH_SOURCE_DIR) + "/data/base/";

const std::string& ScratchFile()
{
    static const std::string path =
        (std::filesystem::temp_directory_path() / ("fuzz_map_load_" + std::to_string(getpid()) + ".json")).string();
    return path;
}

bool ReaderThrows(const std::string& path)
{
    kelJSON::kelJSONStream stream;
    kelJSON::kelJSONData root;
    try
    {
        stream.ParseFile(path, root, kelJSON::kelJSONType::JSON);
    }
    catch (const std::exception&)
    {
        return true;
    }
    return false;
}

bool IsWellFormed(const MapHandler& handler)
{
    if (handler.mWidth <= 0 || handler.mHeight <= 0 || handler.mWidth > MapHandler::mMaxMapSide ||
        handler.mHeight > MapHandler::mMaxMapSide || handler.mTiles.size() != MapHandler::mNumOfMapLayers)
        return false;
    const auto cells = static_cast<std::size_t>(handler.mWidth) * static_cast<std::size_t>(handler.mHeight);
    for (unsigned layer = 0; layer < MapHandler::mNumOfMapLayers; ++layer)
    {
        if (handler.mTiles[layer].size() != cells)
            return false;
        const auto& table = MapHandler::GetTileParams(layer);
        for (const auto& tile : handler.mTiles[layer])
            if (!tile || tile->mTypeID >= table.size() || tile->mParams.size() != table[tile->mTypeID].size())
                return false;
    }
    return true;
}
} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    // The layer list names its files relative to the game's folder, as the game runs.
    const auto previous = std::filesystem::current_path();
    std::filesystem::current_path(VELLMARCH_SOURCE_DIR);
    MapHandler().Init(MapHandler::ReadLayerFileNames(), "data/base/");
    std::filesystem::current_path(previous);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    std::ofstream(ScratchFile(), std::ios::binary | std::ios::trunc)
        .write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    MapHandler handler;
    bool loaded = false;
    try
    {
        loaded = handler.Load(ScratchFile(), BasePath);
    }
    catch (const std::exception&)
    {
        if (!ReaderThrows(ScratchFile()))
            __builtin_trap();
        return 0;
    }
    if (loaded && !IsWellFormed(handler))
        __builtin_trap();
    return 0;
}
