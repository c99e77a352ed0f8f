#pragma once

#include "base/list.h"
#include "base/symbol.h"
#include "engine/kernel/kernel_fwd.h"

#include <memory>

namespace quorvik::engine {

class ArcMarks;

/// What an arc is called: a name of its own, or the stem of its element's numbered arcs and its number.
///
/// A line of a thousand stations draws some hundred thousand numbered arcs, whose names are hardly ever read; such a
/// name becomes a symbol only when it is asked for, so that building a net interns one stem for each kind of arc of
/// an element rather than a name for every arc.
class ArcName
{
public:
    ArcName(Symbol name) : _stem(name) {}
    ArcName(Symbol stem, int number) : _stem(stem), _number(number), _isNumbered(true) {}

    /// The stem followed by the number, as the name would have been written out.
    Symbol ToSymbol() const;

private:
    Symbol _stem;
    int _number = 0;
    bool _isNumbered = false;
};

/// Joins a place and a transition, and holds the tokens that the running firing will move along it.
class CpnArc
{
public:
    CpnArc(const CpnArc&) = delete;
    CpnArc& operator=(const CpnArc&) = delete;

    Symbol Name() const { return _name.ToSymbol(); }
    /// The name as it is kept, which a copy of the arc takes over.
    const ArcName& NameParts() const { return _name; }
    Ptr<CpnPlace> Place() const { return _place; }
    Ptr<CpnTransition> Transition() const { return _transition; }

    const List<Ref<CpnToken>>& Target() const { return _target; }
    bool HasTarget() const { return !_target.empty(); }
    void AddTarget(CpnToken& token);
    void AddTarget(const Ref<CpnToken>& token)
    {
        if (_listings)
            markLoaded();
        _target.push_back(token);
    }
    void AddTarget(Ref<CpnToken>&& token)
    {
        if (_listings)
            markLoaded();
        _target.push_back(std::move(token));
    }
    void ClearTarget() { _target.clear(); }

    /// Has the arc set mark `position` of `marks` whenever it gets a token. Only `CpnTransition` calls this.
    void ReportLoadsTo(ArcMarks& marks, int position);

protected:
    CpnArc(const ArcName& name, Ptr<CpnPlace> place, Ptr<CpnTransition> transition);
    ~CpnArc();

    Symbol placeName() const;

    List<Ref<CpnToken>> _target;

private:
    struct Listing
    {
        Ptr<ArcMarks> Marks;
        int Position;
    };

    void markLoaded();

    Ptr<CpnPlace> _place;
    Ptr<CpnTransition> _transition;
    /// Out of line, since only the arcs of a transition past its first few have any.
    std::unique_ptr<List<Listing>> _listings;
    ArcName _name;
};

/// An arc from a place into a transition.
class CpnInpArc final : public CpnArc
{
public:
    CpnInpArc(const ArcName& name, Ptr<CpnPlace> place, Ptr<CpnTransition> transition) : CpnArc(name, place, transition)
    {
    }

    Ptr<CpnPlace> Tail() const { return Place(); }
    Symbol TailName() const { return placeName(); }

    /// Takes the targets out of the place; false when there were none.
    bool TakeToken();
    Ptr<CpnInpArc> Clone(CpnModel& model, CpnPlace& place, CpnTransition& transition) const;
};

/// An arc from a transition into a place.
class CpnOutArc final : public CpnArc
{
public:
    CpnOutArc(const ArcName& name, Ptr<CpnTransition> transition, Ptr<CpnPlace> place) : CpnArc(name, place, transition)
    {
    }

    Ptr<CpnPlace> Head() const { return Place(); }
    Symbol HeadName() const { return placeName(); }

    /// Delivers the targets to the place, or drops them from the model at a sink; false when there were none.
    bool PutToken(CpnModel& model);
    Ptr<CpnOutArc> Clone(CpnModel& model, CpnTransition& transition, CpnPlace& place) const;

    /// Whether room made in the place is of no use to the transition while every input place of the transition is
    /// empty, so that it is not asked then. Its owner may say so when, with its input places empty, its pre-guard
    /// refuses and changes nothing, and when, once one of them has gained a token (which has it asked as a taker of
    /// that place, before the feeders), asking it again later in the same pass, whatever the transitions asked in
    /// between have done, changes nothing either.
    bool IsRoomOfNoUse() const { return _isRoomOfNoUse; }
    void SetRoomOfNoUse();

private:
    bool _isRoomOfNoUse = false;
};

} // namespace quorvik::engine
