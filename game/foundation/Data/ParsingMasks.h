#pragma once
// Flags of the data layer's reading and writing: the low four bits are the format and the environment, the
// others options.

namespace OstrelPackages::Tech {

struct ParsingMasks {
    static constexpr int Json = 1;    // JSON text
    static constexpr int Binary = 2;  // the packages' binary encoding
    static constexpr int JsonNBin = 3;
    static constexpr int Runtime = 4;  // applies while the game runs
    static constexpr int Editor = 8;   // applies in the designers' tools
    static constexpr int RuntimeNEditor = 12;
    static constexpr int Any = 15;
    static constexpr int isAtlas = 16;        // the registry is stored whole in one file
    static constexpr int isPersistant = 32;   // in the data folder (else among the shipped resources)
    static constexpr int asTempVersion = 64;  // write the temporary version only
    static constexpr int Force = 128;         // write every list, changed or not

    static constexpr int FormatMask = Json | Binary;
    static constexpr int EnvironmentMask = Runtime | Editor;
    static constexpr int OptionMask = ~Any;
};

}  // namespace OstrelPackages::Tech
