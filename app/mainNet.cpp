#include "app/main.h"

// The network match's side of the window: the network match fills these in.

void TForm1::Button19Click()
{
}

void TForm1::NetGo1Click()
{
}

std::string TForm1::NetInfoBefore(const TGoInOut&) const
{
    return std::string();
}

void TForm1::NetInfoAfter(TGoInOut&, const std::string&)
{
}
