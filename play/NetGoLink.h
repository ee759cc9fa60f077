#pragma once

#include "play/GameLink.h"

class TNetGo;

// A network game's link that is the game link between two machines (TNetGo).
class TNetGoLink : public TGameLink {
public:
    // The link; not owned.
    explicit TNetGoLink(TNetGo& link) : FLink(link) {}

    bool IsServer() const override;
    bool Extended() const override;
    bool RivalTakesBoardSize() const override;
    void SendPlay(int column, int row) override;
    void SendCommand(const std::string& command) override;
    void SendControl(const TGameControl& control) override;

private:
    TNetGo& FLink;
};
