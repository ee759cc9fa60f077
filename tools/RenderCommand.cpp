#include "tools/Commands.h"
#include "view/BoardView.h"
#include "view/Tones.h"

#include <QApplication>

#include <cstdlib>
#include <iostream>
#include <string>

namespace {

constexpr const char* Usage = "render FILE OUT [--numbers] [--move N] [--style 0|1] [--size N]";

// The largest picture --size draws: beyond the file managers' largest thumbnails (1024) with room
// to spare, and small enough that a slip of the finger does not ask for gigabytes.
constexpr int MaxSize = 8192;

bool ParseCount(const std::string& text, int& value)
{
    if (text.empty() || text.size() > 9 || text.find_first_not_of("0123456789") != std::string::npos)
        return false;
    value = std::stoi(text);
    return true;
}

}  // namespace

int RunRender(const ToolArgs& args)
{
    if (args.size() != 2)
        return UsageError(Usage);
    const std::string& input = args[0];
    const std::string& output = args[1];
    const bool numbers = args.Has("--numbers");
    int move = -1;
    int size = 0;
    const std::string style = args.Value("--style", "1");
    if ((args.Has("--move") && !ParseCount(args.Value("--move"), move)) || (style != "0" && style != "1")
        || (args.Has("--size") && (!ParseCount(args.Value("--size"), size) || size < 1 || size > MaxSize)))
        return UsageError(Usage);

    // The board control needs a QApplication; no display is needed for drawing a picture.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    int argc = 1;
    char name[] = "tarvel-tool";
    char* argv[] = {name, nullptr};
    QApplication app(argc, argv);
    SetToneSink(SilentTone);

    TGoInOut record;
    record.LoadSgfFile(input);
    TGame game;
    TGoPlay board(game);
    board.SetFlashDownChess(false);
    board.LoadRecord(record);
    for (std::size_t i = 0; i < board.Game.Rules.RejectedCols.size(); ++i)
        std::cerr << "move not playable: " << board.Game.Rules.RejectedCols[i] << ","
                  << board.Game.Rules.RejectedRows[i] << "\n";
    if (move >= 0 && move < board.Game.Record.MoveCount)
        board.TakeBack(board.Game.Record.MoveCount - move);
    board.SetChessBitmapType(style == "1" ? 1 : 0);
    board.SetDisplayNo(numbers);
    board.SaveImage(output, size);
    std::cout << output << ": move " << board.Game.Record.MoveCount << "\n";
    return 0;
}
