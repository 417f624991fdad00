// One cell of one map layer: a tile type and the values of that type's parameters,
// read and written by parameter name.
#pragma once

#include "world/map/TParam.h"
#include "world/map/TParamTypeValue.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace Vellmarch
{
  class Tile
  {
  public:
    // Throws "Unknown parameter type!" for a name that is no kind.
    static TParamType StringToParamType(const std::string& text);

    // Gives the tile the type and fresh default values of its parameters. A type without an
    // entry in the table throws "Unknown tile type!".
    void SetType(std::uint8_t type, const TileParamTable& table);
    // The same with default values shared among many tiles (made once by DefaultParams): a
    // large map holds its plain cells' values once instead of once a cell.
    void SetType(std::uint8_t type, const std::vector<std::shared_ptr<ITParam>>& sharedDefaults);
    static std::vector<std::shared_ptr<ITParam>> DefaultParams(std::uint8_t type, const TileParamTable& table);

    // The value of the named parameter, which must be of the given kind; the key selects the
    // entry of Flags and Stack. Provided for bool, int, unsigned char, unsigned int, double and
    // std::string, each only for the kinds that hold that value type.
    template <typename T>
    T GetParam(const TileParamTable& table, const std::string& name, TParamType kind, const std::string& key) const;

    // Stores a value the way GetParam reads it (adding a missing Flags or Stack key); does
    // nothing when the tile has no such parameter of that kind and value type. A value
    // shared with other tiles or with the undo history is copied first, so only this tile
    // changes.
    template <typename T>
    void SetParam(const TileParamTable& table, const std::string& name, const T& value, TParamType kind,
                  const std::string& key);

    // Parallel to the definitions of the tile's type; entries may be shared, and are never
    // changed in place while they are.
    std::vector<std::shared_ptr<ITParam>> mParams;
    // The cell a moving block travels to, in the same layer; not owned.
    Tile* mDestinationTile = nullptr;
    std::uint8_t mTypeID = 0;
    // A pushed block came to rest on a goal.
    bool mOnTarget = false;

  private:
    // The value of the named parameter if it is of the kind and holds T, else null.
    // The slot of the named parameter when it is of the kind and holds T.
    template <typename T>
    const std::shared_ptr<ITParam>* FindSlot(const TileParamTable& table, const std::string& name, TParamType kind) const;
  };

  extern template bool Tile::GetParam<bool>(const TileParamTable&, const std::string&, TParamType,
                                            const std::string&) const;
  extern template int Tile::GetParam<int>(const TileParamTable&, const std::string&, TParamType,
                                          const std::string&) const;
  extern template unsigned char Tile::GetParam<unsigned char>(const TileParamTable&, const std::string&, TParamType,
                                                              const std::string&) const;
  extern template unsigned int Tile::GetParam<unsigned int>(const TileParamTable&, const std::string&, TParamType,
                                                            const std::string&) const;
  extern template double Tile::GetParam<double>(const TileParamTable&, const std::string&, TParamType,
                                                const std::string&) const;
  extern template std::string Tile::GetParam<std::string>(const TileParamTable&, const std::string&, TParamType,
                                                          const std::string&) const;

  extern template void Tile::SetParam<bool>(const TileParamTable&, const std::string&, const bool&, TParamType,
                                            const std::string&);
  extern template void Tile::SetParam<int>(const TileParamTable&, const std::string&, const int&, TParamType,
                                           const std::string&);
  extern template void Tile::SetParam<unsigned char>(const TileParamTable&, const std::string&,
                                                     const unsigned char&, TParamType, const std::string&);
  extern template void Tile::SetParam<unsigned int>(const TileParamTable&, const std::string&, const unsigned int&,
                                                    TParamType, const std::string&);
  extern template void Tile::SetParam<double>(const TileParamTable&, const std::string&, const double&, TParamType,
                                              const std::string&);
  extern template void Tile::SetParam<std::string>(const TileParamTable&, const std::string&, const std::string&,
                                                   TParamType, const std::string&);
}
