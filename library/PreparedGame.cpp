/*
 * Encodes the moves first, since the duplicate keys are worked out from the stored form too.
 */
#include "library/PreparedGame.h"

TPreparedGame PrepareGame(const TGoInOut& record)
{
    TPreparedGame prepared;
    prepared.Stored = TStoredMoves::Encode(record);
    prepared.Recognisable = Recognisable(record);
    if (prepared.Recognisable)
        prepared.Indexing = DuplicateIndexing(record, prepared.Stored);
    return prepared;
}
