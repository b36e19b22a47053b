#pragma once
// The corporate store.
// Advances the scroll phase of the store's equipped label once per frame.
void UpdateStoreMarquee();
