/*
 * Forwards each call unchanged to the TNetGo held by reference, which must outlive this adapter;
 * no link state is cached here.
 */
#include "play/NetGoLink.h"

#include "net/NetGo.h"

bool TNetGoLink::IsServer() const
{
    return FLink.IsServer;
}

void TNetGoLink::SendPlay(int column, int row)
{
    FLink.SendPlay(column, row);
}

void TNetGoLink::SendCommand(const std::string& command)
{
    FLink.SendCommand(command);
}

bool TNetGoLink::Extended() const
{
    return FLink.RivalExtended();
}

// Tests one named feature, a separate query from Extended.
bool TNetGoLink::RivalTakesBoardSize() const
{
    return FLink.RivalHas(BoardSizeFeature);
}

void TNetGoLink::SendControl(const TGameControl& control)
{
    FLink.SendControl(control);
}
