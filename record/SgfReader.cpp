// The SGF reader: builds each game's tree from the scanner's tokens, and in the same pass its
// record from the tree's main line. A game's texts are brought into GB18030 when the game ends,
// because its CA may stand after them.

#include "record/SgfReader.h"

#include "record/AsciiCase.h"
#include "record/Charsets.h"
#include "record/FixedHandicap.h"
#include "record/Gb18030.h"
#include "record/SgfScanner.h"

#include <algorithm>
#include <array>
#include <bitset>
#include <optional>
#include <span>

namespace {

enum class Kind : std::uint8_t {
    Unknown,
    Move,
    AddBlack,
    AddWhite,
    AddEmpty,
    PlayerToMove,
    Text,
    Size,
    Charset,
    GameKind,
    Ignored
};

struct KnownProperty {
    std::string_view Name;
    Kind What;
    std::uint8_t Colour = 0;
    std::string TGoInOut::*Field = nullptr;
};

// Every property the reader acts on. "Ignored" ones describe the file, not the game, so leaving
// them out loses nothing. The texts have the short and the long spelling of the design's files.
constexpr KnownProperty KnownProperties[] = {
    {"B", Kind::Move, TGoInOut::Black},
    {"W", Kind::Move, TGoInOut::White},
    {"BLACK", Kind::Move, TGoInOut::Black},
    {"WHITE", Kind::Move, TGoInOut::White},
    {"AB", Kind::AddBlack},
    {"AW", Kind::AddWhite},
    {"AE", Kind::AddEmpty},
    {"PL", Kind::PlayerToMove},
    {"SZ", Kind::Size},
    {"CA", Kind::Charset},
    {"FF", Kind::Ignored},
    {"GM", Kind::GameKind},
    {"AP", Kind::Ignored},
    {"ST", Kind::Ignored},
    {"KM", Kind::Text, 0, &TGoInOut::Komi},
    {"KOMI", Kind::Text, 0, &TGoInOut::Komi},
    {"RO", Kind::Text, 0, &TGoInOut::Round},
    {"ROUND", Kind::Text, 0, &TGoInOut::Round},
    {"TM", Kind::Text, 0, &TGoInOut::Time},
    {"TIME", Kind::Text, 0, &TGoInOut::Time},
    {"SO", Kind::Text, 0, &TGoInOut::Source},
    {"SOURCE", Kind::Text, 0, &TGoInOut::Source},
    {"EV", Kind::Text, 0, &TGoInOut::Event},
    {"EVENT", Kind::Text, 0, &TGoInOut::Event},
    {"HA", Kind::Text, 0, &TGoInOut::Handicap},
    {"HANDICAP", Kind::Text, 0, &TGoInOut::Handicap},
    {"US", Kind::Text, 0, &TGoInOut::User},
    {"USER", Kind::Text, 0, &TGoInOut::User},
    {"GN", Kind::Text, 0, &TGoInOut::GameName},
    {"GAMENAME", Kind::Text, 0, &TGoInOut::GameName},
    {"PB", Kind::Text, 0, &TGoInOut::PlayerBlack},
    {"PLAYERBLACK", Kind::Text, 0, &TGoInOut::PlayerBlack},
    {"PW", Kind::Text, 0, &TGoInOut::PlayerWhite},
    {"PLAYERWHITE", Kind::Text, 0, &TGoInOut::PlayerWhite},
    {"RE", Kind::Text, 0, &TGoInOut::Result},
    {"RESULT", Kind::Text, 0, &TGoInOut::Result},
    {"DT", Kind::Text, 0, &TGoInOut::Date},
    {"DATE", Kind::Text, 0, &TGoInOut::Date},
    {"PC", Kind::Text, 0, &TGoInOut::Place},
    {"PLACE", Kind::Text, 0, &TGoInOut::Place},
    {"BR", Kind::Text, 0, &TGoInOut::BlackRank},
    {"BLACKRANK", Kind::Text, 0, &TGoInOut::BlackRank},
    {"WR", Kind::Text, 0, &TGoInOut::WhiteRank},
    {"WHITERANK", Kind::Text, 0, &TGoInOut::WhiteRank},
};

constexpr std::size_t LongestName = 11;  // PLAYERBLACK, PLAYERWHITE

// The fifteen texts of a record, for the conversion at the end of a game.
constexpr std::string TGoInOut::*GameTexts[] = {
    &TGoInOut::Komi,        &TGoInOut::Round,       &TGoInOut::Time,   &TGoInOut::Source,   &TGoInOut::Event,
    &TGoInOut::BlackRank,   &TGoInOut::WhiteRank,   &TGoInOut::Place,  &TGoInOut::Date,     &TGoInOut::GameName,
    &TGoInOut::PlayerBlack, &TGoInOut::PlayerWhite, &TGoInOut::Result, &TGoInOut::Handicap, &TGoInOut::User,
};

constexpr bool IsUpper(char c)
{
    return c >= 'A' && c <= 'Z';
}

constexpr bool IsBlank(char c)
{
    return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\v' || c == '\f';
}

// Two-letter names are nearly every property of a file: they are found in a table indexed by
// their two capitals, without a search.
constexpr std::size_t TwoLetterSlots = 26 * 26;
constexpr std::size_t NoProperty = std::size(KnownProperties);

constexpr std::array<std::uint8_t, TwoLetterSlots> MakeTwoLetterTable()
{
    std::array<std::uint8_t, TwoLetterSlots> table{};
    for (std::uint8_t& entry : table)
        entry = static_cast<std::uint8_t>(NoProperty);
    for (std::size_t k = 0; k < std::size(KnownProperties); ++k) {
        const std::string_view name = KnownProperties[k].Name;
        if (name.size() == 2)
            table[static_cast<std::size_t>((name[0] - 'A') * 26 + (name[1] - 'A'))] = static_cast<std::uint8_t>(k);
    }
    return table;
}

constexpr std::array<std::uint8_t, TwoLetterSlots> TwoLetterTable = MakeTwoLetterTable();

const KnownProperty* FindExact(std::string_view name)
{
    if (name.size() == 2) {
        if (!IsUpper(name[0]) || !IsUpper(name[1]))
            return nullptr;
        const std::size_t k = TwoLetterTable[static_cast<std::size_t>((name[0] - 'A') * 26 + (name[1] - 'A'))];
        return k == NoProperty ? nullptr : &KnownProperties[k];
    }
    for (const KnownProperty& property : KnownProperties)
        if (property.Name == name)
            return &property;
    return nullptr;
}

// A property name as files write it: FF[3] lets lower-case letters stand in a name and ignores
// them ("PlayerBlack" is PB, "AddBlack" AB); the design's files also accept the long names in any
// case ("playerblack", "Komi"). The capitals alone are tried first, then the whole name in
// capitals. The unknown name comes back in canonical form for the record's list of what it lost.
const KnownProperty* FindProperty(std::string_view name, std::string& canonical)
{
    // Two capitals, nearly every name of a file: the name is its own capitals and its canonical
    // form.
    if (name.size() == 2 && IsUpper(name[0]) && IsUpper(name[1])) {
        if (const KnownProperty* p = FindExact(name))
            return p;
        canonical.assign(name);
        return nullptr;
    }
    char capitals[LongestName + 1];
    char upper[LongestName + 1];
    std::size_t capitalCount = 0;
    const bool fits = name.size() <= LongestName;
    for (std::size_t i = 0; i < name.size() && fits; ++i) {
        const char c = name[i];
        upper[i] = AsciiUpper(c);
        if (IsUpper(c))
            capitals[capitalCount++] = c;
    }
    if (fits) {
        if (capitalCount > 0)
            if (const KnownProperty* p = FindExact(std::string_view(capitals, capitalCount)))
                return p;
        if (const KnownProperty* p = FindExact(std::string_view(upper, name.size())))
            return p;
    }
    canonical.clear();
    for (const char c : name)
        if (IsUpper(c))
            canonical += c;
    if (canonical.empty())
        for (const char c : name)
            canonical += AsciiUpper(c);
    return nullptr;
}

// A point value "dd"; nothing for anything else.
std::optional<TRecordPoint> BoardPoint(std::string_view value)
{
    if (value.size() != 2 || value[0] < 'a' || value[0] > 's' || value[1] < 'a' || value[1] > 's')
        return std::nullopt;
    return TRecordPoint{static_cast<std::uint8_t>(value[0] - 'a'), static_cast<std::uint8_t>(value[1] - 'a')};
}

// Calls add for each point of a setup value: one point, or a rectangle "aa:cc" with its corners
// in any order.
template <typename Add>
void ForSetupPoints(std::string_view value, Add add)
{
    const std::size_t colon = value.find(':');
    if (colon == std::string_view::npos) {
        if (const auto point = BoardPoint(value))
            add(*point);
        return;
    }
    const auto a = BoardPoint(value.substr(0, colon));
    const auto b = BoardPoint(value.substr(colon + 1));
    if (!a || !b)
        return;
    for (int c = std::min(a->Col, b->Col); c <= std::max(a->Col, b->Col); ++c)
        for (int r = std::min(a->Row, b->Row); r <= std::max(a->Row, b->Row); ++r)
            add(TRecordPoint{static_cast<std::uint8_t>(c), static_cast<std::uint8_t>(r)});
}

// A move value: empty or "tt" is a pass; other values keep the bytes they give, as the design's
// reader took them (letters outside a..s are off the board, and the engine refuses them).
void AppendMove(TGoInOut& record, std::string_view value, std::uint8_t colour)
{
    if (value.empty() || value == "tt") {
        record.AddPass(colour);
        return;
    }
    const auto column = static_cast<std::uint8_t>(static_cast<std::uint8_t>(value[0]) - 97);
    const auto rowByte = value.size() >= 2 ? static_cast<std::uint8_t>(value[1]) : std::uint8_t{0};
    record.AddMove(column, static_cast<std::uint8_t>(rowByte - 97), colour);
}

// A one-line text as the record holds it: line breaks become spaces, blanks at both ends go. A
// line break at an end goes with the blanks there, as the space it would become.
void SetOneLineText(std::string& field, std::string_view value)
{
    while (!value.empty() && IsBlank(value.front()))
        value.remove_prefix(1);
    while (!value.empty() && IsBlank(value.back()))
        value.remove_suffix(1);
    const auto isLineBreak = [](char c) { return c == '\r' || c == '\n'; };
    const std::size_t firstBreak =
        static_cast<std::size_t>(std::find_if(value.begin(), value.end(), isLineBreak) - value.begin());
    field.assign(value.substr(0, firstBreak));
    for (std::size_t i = firstBreak; i < value.size(); ++i) {
        const char c = value[i];
        if (isLineBreak(c)) {
            // CR LF and LF CR are one line break.
            if (i + 1 < value.size() && isLineBreak(value[i + 1]) && value[i + 1] != c)
                ++i;
            field += ' ';
        } else {
            field += c;
        }
    }
}

// Notes a name the record cannot keep, once. The list is capped, and so is the cost of looking
// a name up in it: a file of 80,000 made-up names costs no more than one of 32.
void NoteUnkept(TGoInOut& record, const std::string& name)
{
    if (record.Unkept.size() < TGoInOut::MaxUnkeptNames
        && std::find(record.Unkept.begin(), record.Unkept.end(), name) == record.Unkept.end())
        record.Unkept.push_back(name);
}

// Setup points by colour (black, white, emptied), each at most once: the points of a board.
struct SetupPoints {
    std::bitset<361> Given[3];

    // True the first time point is given for colour.
    bool Take(int colour, TRecordPoint point)
    {
        auto bit = Given[colour][static_cast<std::size_t>(point.Col * 19 + point.Row)];
        if (bit)
            return false;
        bit = true;
        return true;
    }
};

// What one game collects besides its record while it is read.
struct GameState {
    TSgfGame Game;
    std::string Ca;
    bool MovesSeen = false;
    // Nodes of the main line begun so far: 1 while the root is read.
    std::int32_t Nodes = 0;
    // The single-valued properties the current node has given, by PropertySlot.
    std::uint32_t SeenInNode = 0;
    // The setup points of the start (every node before the first move), and of the current node
    // after it.
    SetupPoints StartSetup;
    SetupPoints NodeSetup;
    bool NodeSetupUsed = false;
};

// One bit for each property that takes one value a node: its long and short names share it.
constexpr int NoSlot = -1;
constexpr int PropertySlot(const KnownProperty& property)
{
    switch (property.What) {
    case Kind::Text:
        return static_cast<int>(std::find(std::begin(GameTexts), std::end(GameTexts), property.Field)
                                - std::begin(GameTexts));
    case Kind::Move:
        return 15 + property.Colour;
    case Kind::PlayerToMove:
        return 18;
    case Kind::Size:
        return 19;
    case Kind::Charset:
        return 20;
    case Kind::GameKind:
        return 21;
    default:
        return NoSlot;
    }
}

// The slots of KnownProperties, looked up once for all.
constexpr std::array<std::int8_t, std::size(KnownProperties)> MakePropertySlots()
{
    std::array<std::int8_t, std::size(KnownProperties)> slots{};
    for (std::size_t k = 0; k < std::size(KnownProperties); ++k)
        slots[k] = static_cast<std::int8_t>(PropertySlot(KnownProperties[k]));
    return slots;
}

constexpr std::array<std::int8_t, std::size(KnownProperties)> PropertySlots = MakePropertySlots();

// Stores one property of the main line. A property a node gave already keeps its first value, as
// other readers keep it. The game's texts, SZ, CA and GM belong to the root. Setup stones and PL
// before the first move are the game's setup (some editors put handicap stones into a second
// node); later setup stones go with the move before them, and a later PL is a change the record
// cannot hold.
void StoreProperty(GameState& state, const KnownProperty* property, const std::string& canonical,
                   std::span<const std::string_view> values)
{
    TGoInOut& record = state.Game.Record;
    if (property == nullptr) {
        NoteUnkept(record, canonical);
        return;
    }
    // Every property the reader knows is one of KnownProperties.
    if (const int slot = PropertySlots[static_cast<std::size_t>(property - KnownProperties)]; slot != NoSlot) {
        const std::uint32_t bit = std::uint32_t{1} << slot;
        if ((state.SeenInNode & bit) != 0) {
            NoteUnkept(record, std::string(property->Name));
            return;
        }
        state.SeenInNode |= bit;
    }
    const bool inRoot = state.Nodes <= 1;
    const std::string_view first = values.empty() ? std::string_view() : values.front();
    switch (property->What) {
    case Kind::Move:
        AppendMove(record, first, property->Colour);
        state.MovesSeen = true;
        break;
    case Kind::AddBlack:
    case Kind::AddWhite:
    case Kind::AddEmpty: {
        const std::uint8_t colour = property->What == Kind::AddBlack   ? TGoInOut::Black
                                    : property->What == Kind::AddWhite ? TGoInOut::White
                                                                       : 0;
        // Each point once for each colour, however often a value or a rectangle repeats it.
        const int index = colour == TGoInOut::Black ? 0 : colour == TGoInOut::White ? 1 : 2;
        if (state.MovesSeen) {
            state.NodeSetupUsed = true;
            bool dropped = false;
            for (const std::string_view value : values)
                ForSetupPoints(value, [&](TRecordPoint point) {
                    if (!state.NodeSetup.Take(index, point))
                        return;
                    if (record.LaterSetup.size() < TGoInOut::MaxLaterSetup)
                        record.LaterSetup.push_back(TLaterSetup{record.MoveCount, colour, point});
                    else
                        dropped = true;
                });
            if (dropped)
                NoteUnkept(record, std::string(property->Name));
            break;
        }
        auto& points = colour == TGoInOut::Black   ? record.SetupBlack
                       : colour == TGoInOut::White ? record.SetupWhite
                                                   : record.SetupEmpty;
        for (const std::string_view value : values)
            ForSetupPoints(value, [&](TRecordPoint point) {
                if (state.StartSetup.Take(index, point))
                    points.push_back(point);
            });
        break;
    }
    case Kind::PlayerToMove:
        if (state.MovesSeen) {
            NoteUnkept(record, "PL");
        } else if (!first.empty()) {
            const char c = first.front();
            record.PlayerToMove = c == 'W' || c == 'w' || c == '2'   ? TGoInOut::White
                                  : c == 'B' || c == 'b' || c == '1' ? TGoInOut::Black
                                                                     : 0;
        }
        break;
    case Kind::Text:
        if (inRoot)
            SetOneLineText(record.*property->Field, first);
        else
            NoteUnkept(record, std::string(property->Name));
        break;
    case Kind::Size:
        if (inRoot)
            state.Game.Size.assign(first);
        break;
    case Kind::Charset:
        if (inRoot)
            state.Ca.assign(first);
        break;
    case Kind::GameKind:
        if (inRoot)
            state.Game.GameKind.assign(first);
        break;
    case Kind::Ignored:
    case Kind::Unknown:
        break;
    }
}

// HA[n] with no setup stones and white to move first: the fixed stones the file left out.
bool AddFixedHandicap(TGoInOut& record)
{
    std::string count;
    for (const char c : record.Handicap)
        if (c != ' ')
            count += c;
    if (count.size() != 1 || count[0] < '2' || count[0] > '9')
        return false;
    if (!record.SetupBlack.empty() || !record.SetupWhite.empty() || !record.SetupEmpty.empty())
        return false;
    const bool whiteFirst =
        record.MoveCount > 0 ? record.MoveColour(0) == TGoInOut::White : record.PlayerToMove == TGoInOut::White;
    if (!whiteFirst)
        return false;
    record.SetupBlack = FixedHandicapPoints(count[0] - '0', record.BoardSize);
    return !record.SetupBlack.empty();
}

// How the charset of a game without a byte-order mark or a CA that names one is decided from
// its bytes.
struct EvidenceRule {
    std::string Charset;
    bool ValueByValue = false;
    std::string Rule;
};

EvidenceRule DecideFromEvidence(std::string_view bytes, const std::string& ca)
{
    const std::string why = ca.empty() ? "no CA; " : "CA[" + ca + "] unknown; ";
    const Charsets::TUtf8Evidence evidence = Charsets::Utf8Evidence(bytes);
    if (evidence.WellFormed == 0 && evidence.Damaged == 0)
        return {"GB18030", false, why + "ASCII only"};
    if (evidence.WellFormed == 0)
        return {"GB18030", false, why + "no UTF-8"};
    if (evidence.Damaged == 0)
        return {"UTF-8", false, why + "valid UTF-8"};
    // A cut character here and there, as some servers write them, leaves UTF-8 mostly whole;
    // GB18030 text holds a well-formed UTF-8 sequence only now and then, by chance.
    if (evidence.WellFormed >= 8 * evidence.Damaged)
        return {"UTF-8", false,
                why + std::to_string(evidence.Damaged) + (evidence.Damaged == 1 ? " damaged byte" : " damaged bytes")};
    return {"GB18030", true, why + "UTF-8 and GB18030 mixed, decided value by value"};
}

}  // namespace

static void BeginMainLineNode(GameState& state)
{
    ++state.Nodes;
    state.SeenInNode = 0;
    if (state.NodeSetupUsed) {
        state.NodeSetup = {};
        state.NodeSetupUsed = false;
    }
}

// Builds the records of the games of a text from its scanner's tokens.
class TSgfGameBuilder {
public:
    TSgfGameBuilder(std::string_view text, std::string fileCharset, std::string textCharset, TSgfKeep keep)
        : FScanner(text),
          FKeep(keep),
          FText(text),
          FFileCharset(std::move(fileCharset)),
          FTextCharset(std::move(textCharset)),
          // The first game is taken to fill the text, up to a size that a collection's first
          // game would not waste much of: a node for every seven bytes, the bytes of its values.
          FLastNodes(std::min<std::size_t>(text.size() / 7, std::size_t{1} << 16)),
          FLastBytes(std::min<std::size_t>(text.size(), std::size_t{1} << 19))
    {
    }

    // Reads the next game into game; false when the text holds no further game.
    bool NextGame(TSgfGame& game)
    {
        if (!FScanner.FindGameStart())
            return false;
        const std::size_t start = FScanner.Offset() - 1;
        GameState state;
        // The games of a collection are much alike: room for one like the last saves growing.
        state.Game.Record.MoveColours.reserve(FLastMoves);
        if (FKeep == TSgfKeep::Tree) {
            state.Game.Tree.Reserve(FLastNodes, FLastBytes);
            ReadGameTree(state);
        } else {
            ReadMainLine(state);
        }
        FLastNodes = state.Game.Tree.NodeCount();
        FLastBytes = state.Game.Tree.PropertyBytes();
        FLastMoves = static_cast<std::size_t>(state.Game.Record.MoveCount);
        FinishTexts(state, FText.substr(start, FScanner.Offset() - start));
        state.Game.Tree.ShrinkToFit();
        if (const int size = state.Game.BoardSize(); size != 0)
            state.Game.Record.BoardSize = size;
        state.Game.HandicapStonesAdded = AddFixedHandicap(state.Game.Record);
        game = std::move(state.Game);
        return true;
    }

private:
    // Reads the game tree whose "(" was just passed, to its ")" or the end of the text. Every node
    // goes into the tree; the nodes of the main line (the first child at every fork) also into
    // the record.
    void ReadGameTree(GameState& state)
    {
        TSgfTree& tree = state.Game.Tree;
        // The node each open variation began at, and whether the text there was on the main line.
        struct Fork {
            std::uint32_t Node;
            bool MainLine;
        };
        std::vector<Fork> forks;
        std::uint32_t current = TSgfTree::None;
        bool mainLine = true;
        std::string canonical;
        for (;;) {
            const TSgfToken token = FScanner.Next();
            switch (token.Kind) {
            case TSgfTokenKind::Node: {
                // A node is on the main line when its parent is and it is the parent's first
                // child; any later child of a main-line node is a variation the record leaves out.
                const std::uint32_t parent = current == TSgfTree::None && !tree.Empty() ? 0 : current;
                const bool firstChild = parent == TSgfTree::None || tree.FirstChild(parent) == TSgfTree::None;
                if (mainLine && !firstChild)
                    ++state.Game.Record.VariationsDropped;
                mainLine = mainLine && firstChild;
                // The common move node "B[dd]" takes the short way; a node holding more after the
                // move goes on as usual.
                char colour = 0, column = 0, row = 0;
                const bool plainMove = FScanner.NextPlainMove(colour, column, row);
                current = plainMove ? tree.AddNode(parent, colour, column, row) : tree.AddNode(parent);
                if (mainLine)
                    AddMainLineNode(state, plainMove, colour, column, row);
                break;
            }
            case TSgfTokenKind::TreeOpen:
                forks.push_back(Fork{current, mainLine});
                break;
            case TSgfTokenKind::TreeClose:
                if (forks.empty())
                    return;
                current = forks.back().Node;
                mainLine = forks.back().MainLine;
                forks.pop_back();
                break;
            case TSgfTokenKind::Property:
                if (current == TSgfTree::None) {
                    // Properties before the first node belong to no node: a root is made for them.
                    current = tree.AddNode(TSgfTree::None);
                    BeginMainLineNode(state);
                }
                tree.AddProperty(token.Name, token.Values);
                if (mainLine)
                    StoreProperty(state, FindProperty(token.Name, canonical), canonical, token.Values);
                break;
            case TSgfTokenKind::End:
                return;
            }
        }
    }

    // Reads the main line alone as ReadGameTree finds it, passing over every other variation
    // whole without keeping it, for the callers that keep nothing but the record.
    void ReadMainLine(GameState& state)
    {
        // Whether the node read last has a child (a variation that began at it was read), and
        // for each open variation the number of main-line nodes when it began.
        bool haveNode = false;
        bool hasChild = false;
        std::vector<std::int32_t> forks;
        std::string canonical;
        for (;;) {
            const TSgfToken token = FScanner.Next();
            switch (token.Kind) {
            case TSgfTokenKind::Node: {
                if (hasChild) {
                    // A node after a closed variation: another child, and the rest of its
                    // variation below it.
                    ++state.Game.Record.VariationsDropped;
                    FScanner.SkipTree();
                    if (forks.empty())
                        return;
                    hasChild = state.Nodes > forks.back();
                    forks.pop_back();
                    break;
                }
                haveNode = true;
                char colour = 0, column = 0, row = 0;
                const bool plainMove = FScanner.NextPlainMove(colour, column, row);
                AddMainLineNode(state, plainMove, colour, column, row);
                break;
            }
            case TSgfTokenKind::TreeOpen:
                if (hasChild) {
                    ++state.Game.Record.VariationsDropped;
                    FScanner.SkipTree();
                } else {
                    forks.push_back(state.Nodes);
                }
                break;
            case TSgfTokenKind::TreeClose:
                if (forks.empty())
                    return;
                hasChild = state.Nodes > forks.back();
                forks.pop_back();
                break;
            case TSgfTokenKind::Property:
                if (!haveNode) {
                    haveNode = true;
                    BeginMainLineNode(state);
                }
                StoreProperty(state, FindProperty(token.Name, canonical), canonical, token.Values);
                break;
            case TSgfTokenKind::End:
                return;
            }
        }
    }

    static void AddMainLineNode(GameState& state, bool plainMove, char colour, char column, char row)
    {
        BeginMainLineNode(state);
        if (!plainMove)
            return;
        const std::uint8_t stone = colour == 'B' ? TGoInOut::Black : TGoInOut::White;
        state.Game.Record.AddMove(static_cast<std::uint8_t>(column - 'a'), static_cast<std::uint8_t>(row - 'a'), stone);
        state.MovesSeen = true;
        state.SeenInNode = std::uint32_t{1} << (15 + stone);
    }

    // Decides the game's charset and brings its texts into GB18030: a byte-order mark first, then
    // the game's CA, then the evidence of the game's own bytes.
    void FinishTexts(GameState& state, std::string_view gameBytes)
    {
        TGoInOut& record = state.Game.Record;
        std::string charset = FTextCharset;
        bool valueByValue = false;
        if (!charset.empty()) {
            record.Charset = FFileCharset;
            state.Game.CharsetRule = "byte-order mark";
        } else if (charset = Charsets::CharsetOfCa(state.Ca); !charset.empty()) {
            record.Charset = charset;
            state.Game.CharsetRule = "CA[" + state.Ca + "]";
        } else {
            EvidenceRule decided = DecideFromEvidence(gameBytes, state.Ca);
            charset = std::move(decided.Charset);
            valueByValue = decided.ValueByValue;
            record.Charset = charset;
            state.Game.CharsetRule = std::move(decided.Rule);
        }
        bool lost = false;
        for (std::string TGoInOut::*text : GameTexts) {
            std::string& value = record.*text;
            if (valueByValue) {
                // A value is UTF-8 when it is well-formed, or nearly so (a character cut off at
                // its end); else it is GB18030, as it stands.
                const Charsets::TUtf8Evidence evidence = Charsets::Utf8Evidence(value);
                if (evidence.WellFormed >= 4 * evidence.Damaged)
                    value = Charsets::ToGb18030(value, "UTF-8", lost);
            } else if (charset != "GB18030") {
                value = Charsets::ToGb18030(value, charset, lost);
            }
        }
        // The tree's damaged bytes become "?" as the record's do; TextsLost speaks of the record's
        // texts, which the window and the library show.
        bool treeLost = false;
        if (valueByValue) {
            state.Game.Tree.ConvertValues([&treeLost](std::string_view value) {
                const Charsets::TUtf8Evidence evidence = Charsets::Utf8Evidence(value);
                return evidence.WellFormed >= 4 * evidence.Damaged ? Charsets::ToGb18030(value, "UTF-8", treeLost)
                                                                   : std::string(value);
            });
        } else if (charset != "GB18030") {
            state.Game.Tree.ConvertValues(
                [&](std::string_view value) { return Charsets::ToGb18030(value, charset, treeLost); });
        }
        record.TextsLost = lost;
        record.ParseResult(record.Result);
        record.Modified = false;
    }

    TSgfScanner FScanner;
    TSgfKeep FKeep;
    std::string_view FText;
    // The charset a byte-order mark named, and the one the parsed bytes are in (UTF-8 for a
    // UTF-16 file, converted before parsing); both empty when the file has no mark.
    std::string FFileCharset;
    std::string FTextCharset;
    // The size of the last game's tree, and its record's moves.
    std::size_t FLastNodes;
    std::size_t FLastBytes;
    std::size_t FLastMoves = 0;
};

namespace {

// SZ without blanks: "9", "19:19", or "" when the file gives none.
std::string SizeWithoutBlanks(const std::string& size)
{
    std::string out;
    for (const char c : size)
        if (!IsBlank(c))
            out += c;
    return out;
}

// A side of one or two digits, else 0.
int SideOf(std::string_view text)
{
    if (text.empty() || text.size() > 2
        || !std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; }))
        return 0;
    return std::stoi(std::string(text));
}

}  // namespace

int TSgfGame::BoardSize() const
{
    const std::string size = SizeWithoutBlanks(Size);
    if (size.empty())
        return TGoInOut::MaxBoardSize;
    const std::size_t colon = size.find(':');
    const int columns = SideOf(std::string_view(size).substr(0, colon));
    const int rows = colon == std::string::npos ? columns : SideOf(std::string_view(size).substr(colon + 1));
    if (columns != rows || columns < TGoInOut::MinBoardSize || columns > TGoInOut::MaxBoardSize)
        return 0;
    return columns;
}

bool TSgfGame::IsSquare() const
{
    const std::string size = SizeWithoutBlanks(Size);
    const std::size_t colon = size.find(':');
    return colon == std::string::npos || size.substr(0, colon) == size.substr(colon + 1);
}

bool TSgfGame::IsGo() const
{
    std::string kind;
    for (const char c : GameKind)
        if (!IsBlank(c))
            kind += c;
    return kind.empty() || kind == "1";
}

std::string TSgfGame::Refusal() const
{
    if (!IsGo())
        return "不是围棋棋谱：GM[" + GameKind + "]";
    if (!IsSquare())
        return "只支持方形棋盘：SZ[" + Size + "]";
    if (BoardSize() == 0)
        return "只支持5路到19路的棋盘：SZ[" + Size + "]";
    return {};
}

std::string TSgfGame::EnglishRefusal() const
{
    if (!IsGo())
        return "not a game of Go: GM[" + GameKind + "]";
    if (!IsSquare())
        return "only square boards are supported: SZ[" + Size + "]";
    if (BoardSize() == 0)
        return "only boards from 5x5 to 19x19 are supported: SZ[" + Size + "]";
    return {};
}

TSgfReader::TSgfReader(std::string_view bytes, TSgfKeep keep)
{
    const Charsets::TByteOrderMark mark = Charsets::FindByteOrderMark(bytes);
    bytes.remove_prefix(mark.Length);
    std::string textCharset(mark.Charset);
    if (mark.Charset.starts_with("UTF-16")) {
        FConverted = Charsets::ToUtf8(bytes, std::string(mark.Charset));
        bytes = FConverted;
        textCharset = "UTF-8";
    }
    FBuilder = std::make_unique<TSgfGameBuilder>(bytes, std::string(mark.Charset), textCharset, keep);
}

TSgfReader::~TSgfReader() = default;

bool TSgfReader::Next(TSgfGame& game)
{
    return FBuilder->NextGame(game);
}

std::vector<TSgfGame> ReadSgfGames(std::string_view bytes, std::size_t limit, TSgfKeep keep)
{
    TSgfReader reader(bytes, keep);
    std::vector<TSgfGame> games;
    TSgfGame game;
    while (games.size() < limit && reader.Next(game))
        games.push_back(std::move(game));
    return games;
}

TGoInOut SgfLineRecord(const TSgfGame& game, std::span<const std::uint32_t> line)
{
    GameState state;
    TGoInOut& record = state.Game.Record;
    std::string canonical;
    for (const std::uint32_t node : line) {
        BeginMainLineNode(state);
        for (const TSgfProperty& property : game.Tree.Properties(node))
            StoreProperty(state, FindProperty(property.Name, canonical), canonical, property.Values);
    }
    // The tree's values are in GB18030 already; the charset is the one the file was read in.
    record.Charset = game.Record.Charset;
    record.TextsLost = game.Record.TextsLost;
    record.ParseResult(record.Result);
    if (const int size = game.BoardSize(); size != 0)
        record.BoardSize = size;
    AddFixedHandicap(record);
    record.Modified = false;
    return std::move(state.Game.Record);
}

void TGoInOut::SetProperty(const std::string& name, const std::string& value)
{
    GameState state;
    std::swap(state.Game.Record, *this);
    state.MovesSeen = false;
    state.Nodes = 1;
    std::string canonical;
    const KnownProperty* property = FindProperty(name, canonical);
    // A single property never changes Modified or notes what the record lost.
    const bool modified = state.Game.Record.Modified;
    const std::size_t unkept = state.Game.Record.Unkept.size();
    const std::string_view values[] = {value};
    StoreProperty(state, property, canonical, values);
    state.Game.Record.Unkept.resize(unkept);
    if (property != nullptr && property->Field == &TGoInOut::Result)
        state.Game.Record.ParseResult(state.Game.Record.Result);
    state.Game.Record.Modified = modified;
    std::swap(state.Game.Record, *this);
}
