#include "page_labels.h"

#include "enum/enums.h"

namespace quorvel::home {

int PageLabels::count()
{
    return int(models::enumCount<models::PageLabel>());
}

QString PageLabels::caption(int label)
{
    if (label < 0 || label >= count())
        return {};
    return models::PageLabelExt::caption(static_cast<models::PageLabel>(label));
}

} // namespace quorvel::home

#include "moc_page_labels.cpp"
