#pragma once

namespace quorlen {

// Whether rows of a capped list lie hidden above or below what is visible, each end faded
// while they do; an offset within 1 point of an end counts as at that end.
struct CappedListEdges {
    bool above = false;
    bool below = false;

    static CappedListEdges of(double offset, double visible, double content);
    // The list is as tall as its rows up to the cap, and 1 high before it has any.
    static double height(double cap, double content);

    bool operator==(const CappedListEdges&) const = default;
};

}  // namespace quorlen
