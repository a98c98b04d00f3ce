#pragma once
// State of the structural editing commands (copy, cut, paste, delete, insert).
//
//   document name               field
//   ClipboardCount              clipboardCount
//   RangeStart / RangeEnd       rangeStart / rangeEnd
//   ResetSelectionAfterDelete   resetSelectionAfterDelete
//   InsertKind                  insertKind
//   BlockStartCode              blockEnds.startCode
//   BlockEndCode                blockEnds.endCode
//   InsertMarkActive            insertMarkActive
//
// The selection itself (lblStrtSeg / lblFinSeg) lives in SessionState.

namespace corvane {

// What is being inserted from "tempPaste.tmp".
enum class InsertKind {
    Row = 1,          // one transition segment (Insert)
    Biofeedback = 2,  // a "BF Seg1" / "BF Seg2" pair from the biofeedback editor
    Supplemental = 3, // one supplemental command segment
    PastedBlock = 4,  // the clipboard (Paste)
};

// Kind codes of the two ends of a block: 1 regular, 2 biofeedback pair,
// 3 supplemental segment; plus 128 when the end segment is directly followed
// (start side) or preceded (end side) inside the block by a special segment of
// the other sort.
struct BlockEnds {
    int startCode = 1;
    int endCode = 1;
    bool operator==(const BlockEnds&) const = default;
};

constexpr int kBlockRegular = 1;
constexpr int kBlockPair = 2;
constexpr int kBlockSupplemental = 3;
constexpr int kBlockChained = 128;

struct TableEditState {
    int clipboardCount = 0; // segments written by the last Copy
    int rangeStart = 0;
    int rangeEnd = 0;
    bool resetSelectionAfterDelete = false;
    InsertKind insertKind = InsertKind::Row;
    BlockEnds blockEnds; // of the copied block
    // Set while an inserted row is being put in place; the grid marks the
    // editor's row with "x" meanwhile.
    bool insertMarkActive = false;
};

} // namespace corvane
