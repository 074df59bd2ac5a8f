#pragma once

#include <cstdint>

namespace relmap {

// The MS-NRBF values this reader and writer use.
namespace Nrbf {

enum RecordType : std::uint8_t {
    SerializedStreamHeader = 0,
    SystemClassWithMembersAndTypes = 4,
    BinaryObjectString = 6,
    BinaryArray = 7,
    MemberReference = 9,
    ObjectNull = 10,
    MessageEnd = 11,
    ObjectNullMultiple256 = 13,
    ObjectNullMultiple = 14,
    ArraySingleString = 17,
};

enum BinaryType : std::uint8_t {
    Primitive = 0,
    String = 1,
    Object = 2,
    SystemClass = 3,
    Class = 4,
    ObjectArray = 5,
    StringArray = 6,
    PrimitiveArray = 7,
};

enum PrimitiveType : std::uint8_t { Int32 = 8 };

enum BinaryArrayType : std::uint8_t { Single = 0 };

inline constexpr const char *kStringListClass =
    "System.Collections.Generic.List`1[[System.String, mscorlib, Version=4.0.0.0, Culture=neutral, "
    "PublicKeyToken=b77a5c561934e089]]";
// Other runtimes name another library version; the element type is what counts.
inline constexpr const char *kStringListClassPrefix = "System.Collections.Generic.List`1[[System.String,";

} // namespace Nrbf

} // namespace relmap
