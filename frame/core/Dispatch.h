#pragma once

#include <QString>

#include <cstddef>
#include <functional>
#include <tuple>
#include <type_traits>
#include <utility>

namespace frame {

// The one entry from Qt into screen code. Runs `fn` and never lets an exception out:
// - SilentAbort (the message was already shown) ends the action quietly;
// - ConnectionError, rpc::Error and std::invalid_argument (a value the frame refused) show
//   their text as an error; any other exception shows a generic error naming `context`
//   (the handler's name) with its text;
// - a busy indicator or wait cursor the action switched on and left on is taken down, on
//   failure and on success alike (the user must never be left with a blocked screen).
// Returns true when `fn` ran to its end. Re-entrant: a modal screen's handlers run guarded
// inside the handler that opened it, each restoring only what it switched on.
bool guarded(const QString &context, const std::function<void()> &fn) noexcept;

namespace detail {

template <typename Fn, typename Args, std::size_t... I>
constexpr bool invocableWithPrefix(std::index_sequence<I...>)
{
    return std::is_invocable_v<Fn &, std::tuple_element_t<I, Args>...>;
}

// Calls `fn` with the longest leading part of `args` it accepts (a slot may take fewer
// arguments than its signal carries, as with plain QObject::connect).
template <std::size_t N, typename Fn, typename Args>
void callWithPrefix(Fn &fn, Args &args)
{
    if constexpr (invocableWithPrefix<Fn, Args>(std::make_index_sequence<N>{})) {
        [&]<std::size_t... I>(std::index_sequence<I...>)
        {
            fn(std::get<I>(args)...);
        }
        (std::make_index_sequence<N>{});
    } else {
        static_assert(N > 0, "the slot takes arguments the signal does not carry");
        if constexpr (N > 0)
            callWithPrefix<N - 1>(fn, args);
    }
}

}  // namespace detail

// Wraps a slot or lambda for QObject::connect so it runs guarded:
//   connect(button, &QAbstractButton::clicked, this,
//           frame::guard(u"sbtIncluirClick"_s, [this] { sbtIncluirClick(); }));
// The signal's arguments are passed on as far as `fn` takes them.
template <typename Fn>
auto guard(QString context, Fn fn)
{
    return [context = std::move(context), fn = std::move(fn)](auto &&...args) mutable -> void {
        auto all = std::forward_as_tuple(args...);
        guarded(context, [&] { detail::callWithPrefix<sizeof...(args)>(fn, all); });
    };
}

}  // namespace frame
