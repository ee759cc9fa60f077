/*
 * Shows a record's texts in a modal dialog and copies them back only if InfoAccepted is set when
 * it closes. One table of box and field pairs serves both directions. The move count, which is
 * only shown, and the result, which is parsed again, are handled apart.
 */
#include "app/SgfEdit.h"

#include "app/GameInfoDialog.h"
#include "record/GoInOut.h"
#include "ui/FormStyle.h"
#include "ui/Prompt.h"
#include "ui/WidgetText.h"

#include <QLineEdit>

#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace {

std::string Typed(const QLineEdit* box)
{
    return ToGb18030(box->text());
}

// The boxes that show a text of the record and give it back unchanged.
std::vector<std::pair<QLineEdit*, std::string TGoInOut::*>> PlainBoxes(const TEditSgfInfo& form)
{
    return {
        {form.EditGameName, &TGoInOut::GameName},
        {form.EditPlace, &TGoInOut::Place},
        {form.EditBlackPalyer, &TGoInOut::PlayerBlack},
        {form.EditWhitePalyer, &TGoInOut::PlayerWhite},
        {form.EditBlackRank, &TGoInOut::BlackRank},
        {form.EditWhiteRank, &TGoInOut::WhiteRank},
        {form.EditDate, &TGoInOut::Date},
        {form.Edit1Time, &TGoInOut::Time},
        {form.EditRound, &TGoInOut::Round},
        {form.Edit1Komi, &TGoInOut::Komi},
        {form.Edit1Source, &TGoInOut::Source},
        {form.Edit1User, &TGoInOut::User},
    };
}

}  // namespace

TSgfEdit::TSgfEdit(QWidget* owner) : QObject(owner), FOwner(owner) {}

bool TSgfEdit::Execute(TGoInOut& record)
{
    // Cleared first, so an acceptance left from an earlier run can't count for this one.
    InfoAccepted = false;
    auto form = std::make_unique<TEditSgfInfo>(FOwner);
    InfoDialog = form.get();

    for (auto [box, field] : PlainBoxes(*form))
        box->setText(Shown(record.*field));
    form->EditCount->setText(QString::number(record.MoveCount));
    form->EditResult->setText(Shown(record.ResultText));

    FormStyle::CenterOnScreen(form.get());
    Prompt().ShowModal(*form);

    if (InfoAccepted) {
        for (auto [box, field] : PlainBoxes(*form))
            record.*field = Typed(box);
        // The box was filled from ResultText, but what was typed goes to Result, which is then
        // parsed.
        record.Result = Typed(form->EditResult);
        record.ParseResult(record.Result);
    }
    // Reset before form is destroyed on return, so no pointer to a dead dialog stays behind.
    InfoDialog = nullptr;
    return InfoAccepted;
}
