#pragma once

#include <QByteArray>
#include <QSettings>
#include <QString>
#include <QStringList>

// The program's lasting settings in the user's configuration folder (~/.config/tarvel-go/). A
// value that is missing, of the wrong kind or out of range reads as the caller's default, without
// a message: a damaged settings file never stops the program.
class TSettings {
public:
    static constexpr const char* FlashDownChess = "board/flash";
    static constexpr const char* DisplayNo = "board/numbers";
    static constexpr const char* ShowLastMove = "board/lastMove";
    static constexpr const char* StoneStyle = "board/stoneStyle";
    static constexpr const char* AboutAtStart = "start/about";
    static constexpr const char* Coordinates = "board/coordinates";
    static constexpr const char* ReviewInterval = "board/reviewInterval";
    static constexpr const char* RecordFolder = "folders/records";
    static constexpr const char* LibraryFolder = "folders/libraries";
    static constexpr const char* PictureFolder = "folders/pictures";
    static constexpr const char* LastLibrary = "library/last";
    static constexpr const char* MainWindowPlace = "windows/main";
    static constexpr const char* LibraryWindowPlace = "windows/library";
    static constexpr const char* PlayerName = "network/name";
    static constexpr const char* Port = "network/port";
    static constexpr const char* RecentFiles = "recent/files";
    static constexpr const char* EngineIsGnuGo = "engine/gnugo";
    static constexpr const char* EngineCommandLine = "engine/commandLine";
    static constexpr const char* EngineLevel = "engine/level";
    static constexpr const char* EngineUserColour = "engine/userColour";
    static constexpr const char* EngineHandicap = "engine/handicap";
    static constexpr const char* EngineKomi = "engine/komi";
    static constexpr const char* EngineMoveSeconds = "engine/moveSeconds";
    static constexpr const char* EngineBoardSize = "engine/boardSize";
    // The board of the latest "新游戏".
    static constexpr const char* NewGameBoardSize = "game/boardSize";
    // "zh" or "en"; missing or anything else follows the locale.
    static constexpr const char* InterfaceLanguage = "interface/language";

    TSettings();

    bool Flag(const char* key, bool fallback) const;
    // A whole number in low..high, else fallback.
    int Number(const char* key, int fallback, int low, int high) const;
    QString Text(const char* key) const;
    QStringList Texts(const char* key) const;
    QByteArray Bytes(const char* key) const;

    void SetFlag(const char* key, bool value);
    void SetNumber(const char* key, int value);
    void SetText(const char* key, const QString& value);
    void SetTexts(const char* key, const QStringList& value);
    void SetBytes(const char* key, const QByteArray& value);

private:
    QSettings FStore;
};
