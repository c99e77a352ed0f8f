#pragma once

namespace quorvik::engine {

class PBOM;
class PbomNode;

/// Whether the process gives out nothing that comes to anything by itself: no finished product, and no part that
/// the process after it takes in. Its works use up what they are given and leave nothing for anyone.
bool HandsOnNothing(const PBOM& bom, const PbomNode& node);

/// Whether no work of the process, nor of any process that takes its parts on, can ever give a finished product or
/// a part that leaves for another flow. Such work never brings its order nearer, however often it is done.
bool LeadsToNothing(const PBOM& bom, const PbomNode& node);

} // namespace quorvik::engine
