#pragma once
// The switches that keep the player's records from counting: the achievement counters refuse to
// count while TrackingDisabled is set (a run save being turned into a campaign, a tutorial battle,
// a tip's picture), the career statistics (kills, grid damage, pilot deaths) while StatsDisabled
// is. They stand with the rules, which set them around what they run only to be shown; the
// profile's trackers read them.
extern bool TrackingDisabled;
extern bool StatsDisabled;

// While it lives, neither counts; what they were is put back after.
class CountingSuspended {
public:
    CountingSuspended() : tracking(TrackingDisabled), stats(StatsDisabled) { TrackingDisabled = StatsDisabled = true; }
    ~CountingSuspended()
    {
        TrackingDisabled = tracking;
        StatsDisabled = stats;
    }
    CountingSuspended(const CountingSuspended&) = delete;
    CountingSuspended& operator=(const CountingSuspended&) = delete;

private:
    bool tracking;
    bool stats;
};
