#pragma once

#include "play/BoardMarkup.h"
#include "play/GameTree.h"
#include "record/GoInOut.h"
#include "record/SgfReader.h"
#include "rules/GoManager.h"

#include <cstdint>
#include <functional>
#include <string>

// The game's modes, kept in TGame::Status (3 is not used).
enum TPlayStatus : std::uint8_t {
    psPlaying = 0,    // moves are played
    psReviewing = 1,  // the moves of the game are stepped through
    psCounted = 2,    // the count is shown
    psCounting = 4,   // dead chains are being marked
};

// Who plays the game: two players at this machine, the user against a GTP engine, or the user
// against a rival over the network link.
enum TGameMode : std::uint8_t {
    gmLocal = 0,
    gmEngine = 1,
    gmNetwork = 2,
};

// What changed in a game, as TGame::OnChange reports it to whoever shows the game.
enum class TGameChange : std::uint8_t {
    Stone,          // a stone was placed (the last move); Rules.CapturedPoints lists what it took
    Refused,        // a move was refused; nothing changed
    Pass,           // a pass was played: the stone before it is no longer the last move
    Rebuilt,        // the position was rebuilt: a take-back, a jump of the review, new setup stones
    Loaded,         // another game was loaded (its texts too); Rules lists the moves it refused
    NewGame,        // an empty board and record
    Names,          // the players' names changed
    ReviewStarted,  // the review starts from the setup; Status is psReviewing
    CountStarted,   // counting starts from the position; Status is psCounting
    DeadMarks,      // a chain was marked dead or brought back
    Counted,        // the area was counted: Rules.WorkBoard holds each point's owner
    CountEnded,     // the position shows again after counting
    Status,         // Status changed
    Markup,         // Markup changed; the position did not
    Node,           // another node is shown (Node, Line): its comment, name and place in the tree
    Tree,           // nodes were added to or taken from the tree, or their order or comments changed
};

// The game being played or reviewed: its record, its position and its mode. Every move played
// here is appended to Record, so that Record always holds the moves that made the position; a
// review steps through a copy of the record, counting marks dead chains on a copy of the board.
// Each change is reported through OnChange, after it was made.
class TGame {
public:
    // The moves, texts and setup of the game.
    TGoInOut Record;
    // The position after Record's first MoveCount moves.
    TGoManager Rules;
    // One of TPlayStatus; changed only by the review and counting operations.
    std::uint8_t Status = psPlaying;
    // One of TGameMode; set by the game's controllers (TEngineGame, TNetGame).
    std::uint8_t Mode = gmLocal;
    // Moves of the game under review; 0 outside a review.
    std::int32_t ReviewTotal = 0;
    // What the board draws over the position: the marks of the node shown and the letters of the
    // variations that follow it.
    TBoardMarkup Markup;
    // The whole game: every node of its tree with every property. Record is the line shown; the
    // texts of the game are Record's and go into the tree's root when it is saved.
    TSgfGame Sgf = TreeOfRecord(TGoInOut());
    // The node whose position is shown: the root, or the node of the latest move on the board.
    std::uint32_t Node = 0;
    // The current line: the nodes from the root through Node, then along the first children.
    std::vector<std::uint32_t> Line{0};
    // Raised after each change; assigned by the one who shows the game.
    std::function<void(TGameChange change)> OnChange;

    // An empty board of size points a side (5 to 19; another size gives 19) and an empty record
    // for that board; Status is not changed.
    void NewGame(int size = TGoManager::BoardSize);

    // Copies record into Record and rebuilds the position from its setup stones, each move played
    // by its own colour (those that cannot be played are left out and listed in Rules); Record's
    // Modified flag is cleared. The tree is the record's single line.
    void Load(const TGoInOut& record);
    // Loads a game with its whole tree, at the end of its main line, as Load loads its record.
    void LoadGame(const TSgfGame& game);

    // In review: shows the position of node (any node of the tree), whose line becomes the one
    // reviewed. False (nothing changed) for a node that is not in the tree or outside a review.
    bool GoToNode(std::uint32_t node);
    // The node of the previous (direction -1) or next (+1) variation at the nearest fork at or
    // above Node; None when there is none that way.
    std::uint32_t NeighbourVariation(int direction) const;
    // Gives the node shown this name and comment (an empty text takes it away); marks the game
    // changed.
    void SetNodeTexts(const std::string& name, const std::string& comment);
    // Puts a mark of shape (a label: the next free letter) on a point of the node shown, or takes
    // it away when the point has one; marks the game changed.
    void ToggleMark(int column, int row, TMarkShape shape);
    // Takes node and its variation away (not the root); the position moves up to its parent when
    // the node shown was in it. False for the root or a node not in the tree.
    bool DeleteVariation(std::uint32_t node);
    // Makes the line through node the main line.
    bool PromoteVariation(std::uint32_t node);
    // The SGF text of the whole game, its texts and setup as Record has them now.
    std::string SgfText();
    // Writes SgfText as a file (replaced only when it was all written; EInOutError on failure)
    // and clears Modified and what reading noted as lost.
    void SaveSgfFile(const std::string& fileName);

    // Plays a stone of the side to move; on MoveLegal it is appended to Record. Any other result
    // changes nothing (and is reported as Refused).
    TMoveResult Play(int column, int row);

    // A pass of the side to move, appended to Record.
    void Pass();

    // Shows markup over the position (reported as Markup).
    void SetMarkup(TBoardMarkup markup);

    // Sets the name of the player of colour (1 black, 2 white).
    void SetPlayer(int colour, const std::string& name);

    // Rules rebuilt from source's setup and its moves 0 .. to - 1; Record from its start then
    // holds the moves that could be played (source may be Record itself). Record's own setup
    // and texts are not changed.
    void Rebuild(const TGoInOut& source, int to);

    // While playing, takes back count moves (0 <= count <= Record's MoveCount, else nothing
    // changes and the result is false) by a rebuild from Record's own moves, down to its setup
    // stones; the taken-back moves stay in Record's bytes beyond MoveCount.
    bool TakeBack(int count);

    // Brings the position to move to of source: forward from the current position when to is not
    // before Record's MoveCount, by a rebuild when it is.
    void JumpTo(const TGoInOut& source, int to);

    // The point of move index (0 the first) of Record; false when there is none or it was a pass.
    bool MovePoint(int index, int& column, int& row) const;
    // The point of Record's last move; false when there is none or it was a pass.
    bool LastMovePoint(int& column, int& row) const;

    // Whether the game was changed since it was last loaded or saved. A review replays the moves,
    // which marks the record, so during a review this is the flag the record had before it.
    bool Modified() const;
    // Marks the game changed (new texts, say), during a review too, where the record's flag is
    // otherwise given back its earlier value when the review ends.
    void MarkModified();

    // Enters review at the start of the game (any status but psReviewing); false when already
    // reviewing.
    bool StartReview();
    // In review: n = 1 plays the next move of the game by its own colour, any other n jumps by n
    // moves (kept inside the game). ReviewAtEnd tells whether the last move is reached.
    void ReviewStep(int n);
    // In review: the last move of the line reviewed is on the board.
    bool ReviewAtEnd() const
    {
        return Status == psReviewing && (Record.MoveCount == ReviewTotal || (!Line.empty() && Node == Line.back()));
    }
    // Ends the review at its last move: back to play, the record's flag as before the review.
    void FinishReview();

    // In play: enters counting from the current position.
    void StartCount();
    // In counting: removes the chain at the point from the count, or brings it back when it is
    // marked dead already.
    void MarkDead(int column, int row);
    // In counting: the point holds a stone of a chain marked dead.
    bool MarkedDead(int column, int row) const;
    // In counting: brings back the chain of the latest MarkDead.
    void RestoreDead();
    // In counting: counts the area and goes to psCounted; false (tally untouched) outside counting.
    bool Count(TCountTally& tally);
    // In any status: back to play, showing the real position (a review is ended by its owner
    // first, at its last move).
    void EndCount();

private:
    // Brings the dead chain at the point back into the count.
    void BringBackChain(int column, int row);
    void Changed(TGameChange change);
    void SetStatus(std::uint8_t status);
    // Rebuild without telling.
    void RebuildQuietly(const TGoInOut& source, int to);
    // Appends what the latest replay of Rules played.
    void RecordPlayed();
    // The node shown follows a move played (colour, point; (19, 19) a pass): the child of Node
    // with that move, or a new one.
    void FollowMove(std::uint8_t colour, int column, int row);
    // After a rebuild or a jump: Node is the node of the line's move Record shows.
    void FollowPosition();
    // Line becomes the line through node; in review the record reviewed is that line's.
    void TakeLine(std::uint32_t node);
    // The moves on Line up to and including its node at place.
    int MovesUpTo(std::size_t place) const;
    // Raises Node with the markup of the node shown.
    void NodeShown();
    // After a move was played: Tree when the move added a node, then Node.
    void AfterMove();
    // The tree with the record's texts and setup in its root.
    void StoreRoot();

    // The record at the start of the review (moves, colours, setup); steps and jumps replay it.
    // With a tree, the record of the line reviewed.
    TGoInOut FReviewRecord;
    // The number of moves on Line up to each of its nodes.
    std::vector<std::int32_t> FLineMoves{0};
    // The latest move added a node to the tree.
    bool FTreeGrew = false;
    // The record's Modified flag at the start of the review, restored when it ends.
    bool FSavedModified = false;
};
