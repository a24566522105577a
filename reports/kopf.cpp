/*
 * Builds the list head from the competition record, and gives nullopt when the record cannot be
 * read.
 */
#include "reports/kopf.h"

#include "core/wettkampf_dienste.h"

std::optional<Listenkopf> lies_listenkopf(Tdm& dm, int wknr)
{
    const auto wk = lies_wettkampf(dm, wknr);
    if (!wk)
        return std::nullopt;
    return Listenkopf{wk->bez, wk->datum, wk->ort};
}
