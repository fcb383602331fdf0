#pragma once
#include <memory>

class qmHTMLItem;

// What receives page items from the parser: the page canvas or a table cell.
class qmItemHolder {
public:
    virtual ~qmItemHolder() = default;
    virtual void AddPageItem(std::shared_ptr<qmHTMLItem> item) = 0;
    // Null when the holder has no items yet.
    virtual std::shared_ptr<qmHTMLItem> GetLastPageItem() const = 0;
};
