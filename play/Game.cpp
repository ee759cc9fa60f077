/*
 * Holds one game in three forms that must agree: the board in Rules, the flat move list in Record
 * and the variation tree in Sgf, with Node as the tree node shown. A move is first judged by
 * Rules, then followed or added in the tree, then put in Record; jumps replay a record through
 * Rules and refill Record from what was played. Line and FLineMoves cache the path through the
 * shown node and must be taken again when the tree or path changes. Status decides which
 * operations are allowed, and listeners learn of changes through OnChange.
 */
#include "play/Game.h"

#include "record/SafeSave.h"
#include "record/SgfTreeWriter.h"

#include <algorithm>
#include <utility>
#include <vector>

void TGame::Changed(TGameChange change)
{
    if (OnChange)
        OnChange(change);
}

void TGame::SetStatus(std::uint8_t status)
{
    Status = status;
    Changed(TGameChange::Status);
}

void TGame::NewGame(int size)
{
    Rules.Reset(size);
    Record.Clear();
    Record.BoardSize = Rules.Size;
    Sgf = TreeOfRecord(Record);
    Node = 0;
    TakeLine(0);
    Changed(TGameChange::NewGame);
    Changed(TGameChange::Tree);
    NodeShown();
}

void TGame::Load(const TGoInOut& record)
{
    // Taken before Assign, which may be handed Record itself.
    const TGoInOut source = record;
    // A flat record has no tree, so one is built from it and the rest of the work is left to
    // LoadGame.
    TSgfGame game = TreeOfRecord(source);
    game.Record.Assign(source);
    LoadGame(game);
}

void TGame::LoadGame(const TSgfGame& game)
{
    // Taken first: game may be Sgf itself.
    TSgfGame copy = game;
    const TGoInOut& source = copy.Record;
    // Moves holds two entries for each move, so its size limits the count: a MoveCount of 10 with
    // 12 entries gives 6.
    const int count = std::clamp<int>(source.MoveCount, 0, static_cast<int>(source.Moves.size() / 2));
    Record.Assign(source);
    RebuildQuietly(source, count);
    // Moved only now because source refers into copy; after this line source must not be read.
    Sgf = std::move(copy);
    // Node 0 has to exist, as Line.back() below needs at least one node.
    if (Sgf.Tree.Empty())
        Sgf.Tree.AddChild(TSgfTree::None);
    Node = 0;
    TakeLine(0);
    Node = Line.back();
    // Node stands at the end of the line here. If fewer moves were played than the line holds,
    // this brings it back to the node that fits the board.
    FollowPosition();
    Changed(TGameChange::Loaded);
    // Cleared after the rebuild and the Loaded event, so that neither of them leaves a freshly
    // loaded game marked as changed.
    Record.Modified = false;
    Changed(TGameChange::Tree);
    NodeShown();
}

// Caches the path through the given node and, for each place on it, the number of moves up to and
// including that place. A root, a move, a node with only a comment and another move give 0, 1, 1,
// 2. Node itself is not touched; setting it is up to the caller.
void TGame::TakeLine(std::uint32_t node)
{
    Line = LineThrough(Sgf.Tree, node);
    FLineMoves.assign(Line.size(), 0);
    std::int32_t moves = 0;
    for (std::size_t i = 0; i < Line.size(); ++i) {
        std::uint8_t colour = 0;
        int c = 0, r = 0;
        if (NodeMove(Sgf.Tree, Line[i], colour, c, r))
            ++moves;
        FLineMoves[i] = moves;
    }
    if (Status == psReviewing) {
        // The root holds the setup the record has now (the computer's handicap stones, say).
        StoreRoot();
        // Review steps run over this record, so a new line needs a new record and a new length at
        // once.
        FReviewRecord = SgfLineRecord(Sgf, Line);
        ReviewTotal = FReviewRecord.MoveCount;
    }
}

int TGame::MovesUpTo(std::size_t place) const
{
    return place < FLineMoves.size() ? FLineMoves[place] : 0;
}

// Makes Node fit Record.MoveCount after the position has changed by count. A Node that already
// fits is kept, because several nodes can share one count when some hold no move.
void TGame::FollowPosition()
{
    const auto at = std::find(Line.begin(), Line.end(), Node);
    if (at != Line.end() && MovesUpTo(std::size_t(at - Line.begin())) == Record.MoveCount)
        return;
    // The first node with that many moves: the root for none, else the node of the latest move.
    std::size_t place = 0;
    // With counts 0, 1, 1, 2 and one move on the board this stops at the second node, the one that
    // holds the move. If the line is too short it stops at the last node.
    while (place + 1 < Line.size() && FLineMoves[place] < Record.MoveCount)
        ++place;
    Node = Line.empty() ? 0 : Line[place];
}

// Moves Node on to the child that holds this move, adding one if there is none. Node must still be
// the position before the move when this is called.
void TGame::FollowMove(std::uint8_t colour, int column, int row)
{
    TSgfTree& tree = Sgf.Tree;
    const auto at = std::find(Line.begin(), Line.end(), Node);
    const std::uint32_t onLine = at != Line.end() && at + 1 != Line.end() ? *(at + 1) : TSgfTree::None;
    auto sameMove = [&](std::uint32_t child) {
        std::uint8_t k = 0;
        int c = 0, r = 0;
        return NodeMove(tree, child, k, c, r) && k == colour && c == column && r == row;
    };
    // The current line's own next node is preferred over an equal move in a sibling, so stepping
    // along a variation does not leave it.
    std::uint32_t next = onLine != TSgfTree::None && sameMove(onLine) ? onLine : TSgfTree::None;
    for (std::uint32_t child = tree.FirstChild(Node); next == TSgfTree::None && child != TSgfTree::None;
         child = tree.NextSibling(child))
        if (sameMove(child))
            next = child;
    if (next == TSgfTree::None) {
        // A move the tree does not hold is a new variation here: the game is never cut.
        next = tree.AddChild(Node);
        const bool pass = column < 0 || column >= TGoManager::BoardSize;
        // Coordinates become letters counted from 'a': column 3, row 15 gives "dp". "tt" lies just
        // off a 19x19 board and is the SGF way to write a pass.
        const std::string point =
            pass ? std::string("tt") : std::string{static_cast<char>('a' + column), static_cast<char>('a' + row)};
        tree.SetProperty(next, colour == TGoManager::White ? "W" : "B", std::string_view(point));
        MarkModified();
        // Only noted here; AfterMove sends the Tree event once Record holds the move too.
        FTreeGrew = true;
    }
    Node = next;
    // A move along the line leaves the cached path valid; any other child needs a new one.
    if (next != onLine)
        TakeLine(next);
}

// Comes last in each change of position, as the marks are read from Node. The Node event is sent
// even when the marks are the same.
void TGame::NodeShown()
{
    SetMarkup(NodeMarkup(Sgf.Tree, Node));
    Changed(TGameChange::Node);
}

// Copies the live record into the tree's root and the record beside it. Needed before a line or
// the SGF text is made from Sgf, which would otherwise show old texts.
void TGame::StoreRoot()
{
    StoreRecordTexts(Sgf.Tree, Record);
    Sgf.Record.Assign(Record);
}

bool TGame::GoToNode(std::uint32_t node)
{
    if (Status != psReviewing || node >= Sgf.Tree.NodeCount() || Sgf.Tree.Deleted(node))
        return false;
    auto at = std::find(Line.begin(), Line.end(), node);
    const bool sameLine = at != Line.end();
    if (!sameLine) {
        TakeLine(node);
        // TakeLine has replaced Line, so the earlier iterator is no longer valid.
        at = std::find(Line.begin(), Line.end(), node);
    }
    const int moves = MovesUpTo(std::size_t(at - Line.begin()));
    // Going forward on the same line replays only the difference: from move 30 to a node at 35,
    // five moves. Going back, or over to another line, starts from the empty board.
    if (sameLine && moves >= Record.MoveCount) {
        Rules.Replay(FReviewRecord, Record.MoveCount, moves);
        RecordPlayed();
    } else {
        RebuildQuietly(FReviewRecord, moves);
    }
    // Set directly and not through FollowPosition, which could choose another node with the same
    // move count.
    Node = node;
    Changed(TGameChange::Rebuilt);
    NodeShown();
    return true;
}

// Climbs from Node to the nearest fork and looks for the sibling at the given distance. At the
// second of three variations +1 gives the third; from there +1 gives None, and no fork further up
// is tried.
std::uint32_t TGame::NeighbourVariation(int direction) const
{
    const TSgfTree& tree = Sgf.Tree;
    for (std::uint32_t node = Node; node < tree.NodeCount() && tree.Parent(node) != TSgfTree::None;
         node = tree.Parent(node)) {
        const std::uint32_t parent = tree.Parent(node);
        if (tree.ChildCount(parent) < 2)
            continue;
        const std::vector<std::uint32_t> children = tree.Children(parent);
        const auto at = std::find(children.begin(), children.end(), node);
        const long wanted = static_cast<long>(at - children.begin()) + direction;
        if (wanted < 0 || wanted >= static_cast<long>(children.size()))
            return TSgfTree::None;
        return children[std::size_t(wanted)];
    }
    return TSgfTree::None;
}

void TGame::SetNodeTexts(const std::string& name, const std::string& comment)
{
    TSgfTree& tree = Sgf.Tree;
    if (tree.Empty() || (tree.NodeName(Node) == name && tree.Comment(Node) == comment))
        return;
    const bool hadComment = tree.Has(Node, "C");
    tree.SetNodeName(Node, name);
    tree.SetComment(Node, comment);
    MarkModified();
    // Listeners to Tree are told only when a comment appears or disappears, not at each change of
    // its words.
    if (hadComment != tree.Has(Node, "C"))
        Changed(TGameChange::Tree);
}

void TGame::ToggleMark(int column, int row, TMarkShape shape)
{
    TSgfTree& tree = Sgf.Tree;
    if (tree.Empty() || !Rules.OnBoard(column, row))
        return;
    const TSgfPoint point{std::uint8_t(column), std::uint8_t(row)};
    const TSgfMarkup markup = tree.Markup(Node);
    if (shape == TMarkShape::Label) {
        const auto here = std::find_if(markup.Labels.begin(), markup.Labels.end(),
                                       [&](const TSgfMarkup::Label& label) { return label.Point == point; });
        if (here != markup.Labels.end()) {
            tree.SetLabel(Node, point, {});
        } else {
            // The first letter no label of the node has yet.
            char letter = 'A';
            // With A and C in use this stops at B. It goes no further than Z, which is used
            // whether or not the node has one already.
            while (letter < 'Z' && std::any_of(markup.Labels.begin(), markup.Labels.end(), [&](const auto& label) {
                       return label.Text == std::string(1, letter);
                   }))
                ++letter;
            tree.SetLabel(Node, point, std::string(1, letter));
        }
    } else {
        const TSgfMark kind = shape == TMarkShape::Triangle   ? TSgfMark::Triangle
                              : shape == TMarkShape::Square   ? TSgfMark::Square
                              : shape == TMarkShape::Circle   ? TSgfMark::Circle
                              : shape == TMarkShape::Cross    ? TSgfMark::Cross
                              : shape == TMarkShape::Selected ? TSgfMark::Selected
                                                              : TSgfMark::Dimmed;
        // Only a mark of the same shape counts as present, so a square asked for on a point with a
        // triangle is set and not cleared.
        const bool has = std::any_of(markup.Marks.begin(), markup.Marks.end(), [&](const TSgfMarkup::Mark& mark) {
            return mark.Point == point && mark.Kind == kind;
        });
        if (has)
            tree.ClearMark(Node, point, kind);
        else
            tree.SetMark(Node, point, kind);
    }
    MarkModified();
    NodeShown();
}

bool TGame::DeleteVariation(std::uint32_t node)
{
    TSgfTree& tree = Sgf.Tree;
    if (node == 0 || node >= tree.NodeCount() || tree.Deleted(node))
        return false;
    // Read before the subtree goes, as the position may have to return to this node.
    const std::uint32_t parent = tree.Parent(node);
    bool holdsShown = false;
    // Walks from the shown node up to the root; meeting the node to delete means that the position
    // shown lies inside the variation.
    for (std::uint32_t n = Node; n != TSgfTree::None; n = tree.Parent(n))
        holdsShown = holdsShown || n == node;
    tree.DeleteSubtree(node);
    MarkModified();
    if (holdsShown) {
        // The position goes back to where the variation left the tree.
        Node = parent;
        TakeLine(parent);
        // In a review TakeLine has already stored the root and renewed FReviewRecord; otherwise it
        // must be stored here before the line's record is made.
        if (Status != psReviewing)
            StoreRoot();
        const TGoInOut line = Status == psReviewing ? FReviewRecord : SgfLineRecord(Sgf, Line);
        const auto at = std::find(Line.begin(), Line.end(), parent);
        RebuildQuietly(line, MovesUpTo(std::size_t(at - Line.begin())));
        Changed(TGameChange::Rebuilt);
    } else {
        // The position stays, but the cached path may run on past Node through nodes just deleted.
        TakeLine(Node);
    }
    Changed(TGameChange::Tree);
    NodeShown();
    return true;
}

bool TGame::PromoteVariation(std::uint32_t node)
{
    TSgfTree& tree = Sgf.Tree;
    if (node >= tree.NodeCount() || tree.Deleted(node))
        return false;
    tree.Promote(node);
    MarkModified();
    // The shown node stays the same, while the way on from it may be a different one after the
    // promotion.
    TakeLine(Node);
    Changed(TGameChange::Tree);
    NodeShown();
    return true;
}

std::string TGame::SgfText()
{
    StoreRoot();
    return SgfTreeText(Sgf);
}

void TGame::SaveSgfFile(const std::string& fileName)
{
    SafeSave(fileName, SgfText());
    // Cleared only after SafeSave has returned, so a save that throws leaves the game marked as
    // changed. FSavedModified goes too, since Modified() reads it during a review and FinishReview
    // copies it back.
    Record.Modified = false;
    FSavedModified = false;
    Record.TextsLost = false;
    Record.Unkept.clear();
    Record.VariationsDropped = 0;
}

TMoveResult TGame::Play(int column, int row)
{
    // Taken before Rules.Play, because the tree and the record need the colour that moved.
    const auto colour = static_cast<std::uint8_t>(Rules.SideToMove);
    const TMoveResult result = Rules.Play(column, row);
    // A refused move returns before the tree and Record are touched.
    if (result != MoveLegal) {
        Changed(TGameChange::Refused);
        return result;
    }
    FollowMove(colour, column, row);
    Record.AddMove(static_cast<std::uint8_t>(column), static_cast<std::uint8_t>(row), colour);
    Changed(TGameChange::Stone);
    AfterMove();
    return result;
}

void TGame::Pass()
{
    const auto colour = static_cast<std::uint8_t>(Rules.SideToMove);
    FollowMove(colour, TGoInOut::PassCoord, TGoInOut::PassCoord);
    Record.AddPass(colour);
    Rules.Pass();
    Changed(TGameChange::Pass);
    AfterMove();
}

void TGame::AfterMove()
{
    if (FTreeGrew) {
        FTreeGrew = false;
        Changed(TGameChange::Tree);
    }
    NodeShown();
}

void TGame::SetMarkup(TBoardMarkup markup)
{
    // Equal marks send no event, so stepping through nodes without marks causes no needless Markup
    // change.
    if (markup == Markup)
        return;
    Markup = std::move(markup);
    Changed(TGameChange::Markup);
}

void TGame::SetPlayer(int colour, const std::string& name)
{
    (colour == TGoManager::White ? Record.PlayerWhite : Record.PlayerBlack) = name;
    Changed(TGameChange::Names);
}

void TGame::RebuildQuietly(const TGoInOut& source, int to)
{
    // The source may be Record itself, so Rules must read it before its count is set to 0. Record
    // is then filled again from the moves Rules played.
    Rules.Rebuild(source, to);
    Record.MoveCount = 0;
    RecordPlayed();
}

void TGame::Rebuild(const TGoInOut& source, int to)
{
    RebuildQuietly(source, to);
    FollowPosition();
    Changed(TGameChange::Rebuilt);
    NodeShown();
}

bool TGame::TakeBack(int count)
{
    if (Status != psPlaying || count < 0 || count > Record.MoveCount)
        return false;
    RebuildQuietly(Record, Record.MoveCount - count);
    FollowPosition();
    // The moves taken back leave the tree, unless something was written on them or a variation
    // goes on from them: 悔棋 takes a move back, it does not keep it as the main line.
    TSgfTree& tree = Sgf.Tree;
    bool pruned = false;
    // Trims the line from its end back to Node. After taking back two of ten bare moves, nodes 10
    // and 9 are deleted. If 9 also has a comment, only 10 goes and the loop stops there.
    while (Line.size() > 1 && Line.back() != Node) {
        const std::uint32_t last = Line.back();
        const std::vector<TSgfProperty> properties = tree.Properties(last);
        const bool onlyMove = properties.size() == 1 && (properties[0].Name == "B" || properties[0].Name == "W");
        if (tree.FirstChild(last) != TSgfTree::None || !onlyMove)
            break;
        tree.DeleteSubtree(last);
        Line.pop_back();
        pruned = true;
    }
    // Line was shortened by hand, so FLineMoves must be brought back into step with it.
    if (pruned)
        TakeLine(Node);
    Changed(TGameChange::Rebuilt);
    if (pruned)
        Changed(TGameChange::Tree);
    NodeShown();
    return true;
}

void TGame::JumpTo(const TGoInOut& source, int to)
{
    if (to < Record.MoveCount) {
        Rebuild(source, to);
        return;
    }
    // Only the moves from the present count up to the target are played, so source must agree with
    // the moves already on the board.
    Rules.Replay(source, Record.MoveCount, to);
    RecordPlayed();
    FollowPosition();
    Changed(TGameChange::Rebuilt);
    NodeShown();
}

// Returns false for a move off the board, such as a pass, though column and row are then written.
// An index out of range leaves them as they were.
bool TGame::MovePoint(int index, int& column, int& row) const
{
    if (index < 0 || index >= Record.MoveCount)
        return false;
    std::int32_t c = 0, r = 0;
    Record.GetMove(index, c, r);
    column = c;
    row = r;
    return Rules.OnBoard(c, r);
}

bool TGame::LastMovePoint(int& column, int& row) const
{
    return MovePoint(Record.MoveCount - 1, column, row);
}

bool TGame::Modified() const
{
    return Status == psReviewing ? FSavedModified : Record.Modified;
}

void TGame::MarkModified()
{
    Record.Modified = true;
    if (Status == psReviewing)
        FSavedModified = true;
}

bool TGame::StartReview()
{
    if (Status == psReviewing)
        return false;
    // Saved before the rebuild below. While the review refills Record with each jump, this flag
    // and not Record's own tells whether the game has unsaved changes.
    FSavedModified = Record.Modified;
    // A copy, because the rebuild empties Record down to move 0 while the review still needs the
    // whole game.
    FReviewRecord = Record;
    ReviewTotal = Record.MoveCount;
    // The line of the tree may go on past the position (a move taken back that kept its comment):
    // the review is of the whole line.
    if (!FLineMoves.empty() && FLineMoves.back() > Record.MoveCount) {
        // With 8 moves on the board and 10 in the line, the review record is made from the tree
        // and ReviewTotal becomes 10.
        StoreRoot();
        FReviewRecord = SgfLineRecord(Sgf, Line);
        ReviewTotal = FReviewRecord.MoveCount;
    }
    RebuildQuietly(FReviewRecord, 0);
    Node = Line.empty() ? 0 : Line.front();
    // The status changes before the board is shown, so that a counting board left from counting
    // is not shown in place of the empty board.
    Status = psReviewing;
    Changed(TGameChange::ReviewStarted);
    Changed(TGameChange::Status);
    NodeShown();
    return true;
}

// One step forward is played as a real move, so listeners get a Stone or Pass event; any other
// distance is a jump that ends in a single Rebuilt event.
void TGame::ReviewStep(int n)
{
    if (Status != psReviewing)
        return;
    if (n != 1) {
        // The wider type keeps a very large n from overflowing. At move 12 of 50, n = -20 gives -8
        // and is held at 0, while n = 100 gives 112 and is held at 50.
        const long long wanted = static_cast<long long>(Record.MoveCount) + n;
        const int target = static_cast<int>(std::clamp<long long>(wanted, 0, ReviewTotal));
        // The end of the line is its last node, also when a move on the way could not be played.
        if (target == ReviewTotal && !Line.empty()) {
            RebuildQuietly(FReviewRecord, target);
            Node = Line.back();
            Changed(TGameChange::Rebuilt);
            NodeShown();
            return;
        }
        JumpTo(FReviewRecord, target);
        return;
    }
    if (Record.MoveCount >= ReviewTotal)
        return;
    // The move is played by the colour the record gives it; a pass only hands on the turn.
    const std::int32_t index = Record.MoveCount;
    Rules.SideToMove = FReviewRecord.MoveColour(index);
    if (FReviewRecord.IsPass(index)) {
        Pass();
        return;
    }
    std::int32_t c = 0, r = 0;
    FReviewRecord.GetMove(index, c, r);
    Play(c, r);
}

void TGame::FinishReview()
{
    if (Status != psReviewing)
        return;
    ReviewTotal = 0;
    // Handed back before the status changes, since from then on Modified() reads Record's flag
    // again.
    Record.Modified = FSavedModified;
    SetStatus(psPlaying);
}

void TGame::StartCount()
{
    if (Status != psPlaying)
        return;
    SetStatus(psCounting);
    Rules.BeginCount();
    Changed(TGameChange::CountStarted);
}

void TGame::MarkDead(int column, int row)
{
    if (Status != psCounting || !Rules.OnBoard(column, row))
        return;
    // Works as a toggle: a second call on a chain marked dead restores it.
    if (MarkedDead(column, row))
        BringBackChain(column, row);
    else
        Rules.MarkDead(column, row);
    Changed(TGameChange::DeadMarks);
}

bool TGame::MarkedDead(int column, int row) const
{
    if (Status != psCounting || !Rules.OnBoard(column, row))
        return false;
    const std::size_t i = std::size_t(TGoManager::Index(column, row));
    // Board keeps the stones as played and WorkBoard loses the dead ones, so a stone on the first
    // and an empty point on the second means dead.
    return Rules.Board[i] != TGoManager::Empty && Rules.WorkBoard[i] == TGoManager::Empty;
}

void TGame::BringBackChain(int column, int row)
{
    // The undo of the counting panel takes back this change as it takes back a marking.
    Rules.UndoBoard = Rules.WorkBoard;
    const std::uint8_t colour = Rules.Board[std::size_t(TGoManager::Index(column, row))];
    std::vector<std::pair<int, int>> next{{column, row}};
    while (!next.empty()) {
        const auto [c, r] = next.back();
        next.pop_back();
        // MarkedDead also rejects points off the board, so neighbours can be pushed unchecked and
        // Index is not reached with a bad one.
        if (!MarkedDead(c, r) || Rules.Board[std::size_t(TGoManager::Index(c, r))] != colour)
            continue;
        // A restored point no longer counts as dead, which keeps the search from visiting it again
        // and lets it end.
        Rules.WorkBoard[std::size_t(TGoManager::Index(c, r))] = colour;
        next.insert(next.end(), {{c + 1, r}, {c - 1, r}, {c, r + 1}, {c, r - 1}});
    }
}

void TGame::RestoreDead()
{
    if (Status != psCounting)
        return;
    Rules.UndoMarkDead();
    Changed(TGameChange::DeadMarks);
}

bool TGame::Count(TCountTally& tally)
{
    if (Status != psCounting)
        return false;
    Rules.CountArea();
    Changed(TGameChange::Counted);
    SetStatus(psCounted);
    // Filled in only after CountArea has run; when the method returns false the caller's tally is
    // unchanged.
    tally = Rules.Tally();
    return true;
}

void TGame::EndCount()
{
    // Once the status is no longer psCounting, a list of dead stones that an engine sends late is
    // ignored.
    SetStatus(psPlaying);
    Changed(TGameChange::CountEnded);
}

// Appends to Record without clearing it. A rebuild sets MoveCount to 0 first, while a replay
// forward relies on the earlier moves staying.
void TGame::RecordPlayed()
{
    for (const TPlayedMove& move : Rules.Played)
        Record.AddMove(move.Col, move.Row, move.Colour);
}
