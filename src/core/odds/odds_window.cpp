/*
 * Builds in one pass everything the odds window draws for a race: the favourite, taken from the
 * win reader when it is loaded, the list data with the marks, one matrix per bet type, and the
 * popularity lists when an order is given.
 */
#include "core/odds/odds_window.h"

#include "core/odds/odds_combos.h"

namespace velbrook {

OddsWindowData BuildOddsWindow(const RaceState& race, const OddsWindowOptions& options) {
    OddsWindowData d;
    d.favourite = race.CurWak.File() == kTrue ? race.CurWak.SrtTanUma(1) : 0;
    d.show = OddsShow(race, options.marks);
    for (int t = 0; t < kBetTypeCount; ++t) {
        const auto type = static_cast<BetType>(t);
        int axis = 0;
        // Trio and trifecta matrices pivot on the chosen axis horse, or on the favourite when it
        // is 0. Other types get axis 0.
        if (type == BetType::Sanrenpuku) axis = options.trioAxis ? options.trioAxis : d.favourite;
        if (type == BetType::Sanrentan) axis = options.trifectaAxis ? options.trifectaAxis : d.favourite;
        d.matrices[static_cast<std::size_t>(t)] =
            MatrixUma(race, options.modes[static_cast<std::size_t>(t)], type, axis);
    }
    // Without an order both popularity lists stay nullopt.
    if (options.popularOrder) {
        d.popularPairs = NinkiList(race, *options.popularOrder);
        d.popularTriples = NinkiList3(race, *options.popularOrder);
    }
    return d;
}

}  // namespace velbrook
