#include "events/model/actions/EventAction.h"

#include "core/text/LocalizedTexts.h"

namespace vantor {

std::optional<ContextMenuImage> EventAction::image() const {
    switch (kind_) {
    case Kind::status:
        switch (answer_) {
        case EventStatusAction::accept:
            return ContextMenuImage{ContextMenuSymbol::checkmarkCircle, ContextMenuSystemTint::green};
        case EventStatusAction::maybe:
            return ContextMenuImage{ContextMenuSymbol::questionmarkCircle, ContextMenuSystemTint::orange};
        case EventStatusAction::decline:
            return ContextMenuImage{ContextMenuSymbol::xCircle, ContextMenuSystemTint::red};
        }
        break;
    case Kind::open:
        return ContextMenuImage{ContextMenuSymbol::squareAndArrowUp, std::nullopt};
    case Kind::skip:
        return ContextMenuImage{ContextMenuSymbol::forward, std::nullopt};
    }
    return std::nullopt;
}

std::string EventAction::title() const {
    switch (kind_) {
    case Kind::status:
        switch (answer_) {
        case EventStatusAction::accept:
            return texts::eventActionAccept();
        case EventStatusAction::maybe:
            return texts::eventActionMaybe();
        case EventStatusAction::decline:
            return texts::eventActionDecline();
        }
        break;
    case Kind::open:
        return texts::eventActionOpen();
    case Kind::skip:
        return texts::eventActionSkip();
    }
    return {};
}

} // namespace vantor
