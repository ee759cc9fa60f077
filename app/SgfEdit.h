#pragma once

#include <QObject>

class QWidget;
class TEditSgfInfo;
class TGoInOut;

// Runs the game information dialog over a record.
class TSgfEdit : public QObject {
    Q_OBJECT

public:
    // The dialog while it is shown; nullptr otherwise.
    TEditSgfInfo* InfoDialog = nullptr;

    // owner is the window the dialog belongs to (it may be nullptr).
    explicit TSgfEdit(QWidget* owner = nullptr);

    // Shows the dialog over record, modally. Returns true when it was closed with OK: the
    // record's shown texts then hold the boxes' texts exactly as typed, and Result the result box,
    // from which ResultText is derived. Otherwise returns false and the record is untouched.
    // Modified, Event, Handicap, LibraryStart and the moves are never changed.
    bool Execute(TGoInOut& record);

private:
    QWidget* FOwner;
};
