/*
 * Keeps one services object for the whole program; Ui() creates QtUiServices whenever the slot is
 * empty, so SetUi with null brings the default back.
 */
#include "UiServices.h"
#include "QtUiServices.h"

namespace fw {
namespace {
std::unique_ptr<UiServices>& current() {
    static std::unique_ptr<UiServices> s;
    return s;
}
} // namespace

UiServices& Ui() {
    if (!current())
        current() = std::make_unique<QtUiServices>();
    return *current();
}

std::unique_ptr<UiServices> SetUi(std::unique_ptr<UiServices> services) {
    auto previous = std::move(current());
    current() = std::move(services);
    return previous;
}

} // namespace fw
