#pragma once

#include "app/controls/dialog_floating_content.h"
#include "app/layout/floor_fixture.h"
#include "base/errors.h"
#include "models/document/document.h"
#include "support/factory_builder.h"

#include <QTest>

namespace quorvik::testing {

/// A hall with two stations (F1 with port P1, F2 with port P2) and the nodes N1, N2 and N3 joined in a row by two-way
/// arcs, opened in a project pane. Its parts are A, B and C (ids "a", "b", "c") and the product Car.
class SubDialogTest : public FloorTest
{
protected:
    void OpenHall()
    {
        test::FactoryBuilder factory;
        factory.Product("Car").Step("Cut", "F1", 10).Step("Weld", "F2", 10);
        factory.Place("F1", 2, 2).Place("F2", 12, 2);
        factory.Port("F1", "P1", 0, -1).Port("F2", "P2", 0, -1);
        factory.Node("N1", 3, 10).Node("N2", 13, 10).Node("N3", 23, 10).Path({"N1", "N2", "N3"});
        const Ref<models::Project> project = factory.Build();
        project->Layouts()[0]->SetSize(std::string("50,50"));
        for (const char* name : {"C", "A", "B"})
            project->PartsList().Add(
                MakeRef<models::Part>(QString::fromLatin1(name).toLower().toStdString(), std::string(name)));
        Open(project);
    }

    models::Layout& Hall() const { return *Project->Layouts()[0]; }
    Ref<models::Part> PartNamed(const std::string& name) const
    {
        for (const Ref<models::Part>& part : Project->PartsList())
            if (part->Name() == name)
                return part;
        throw Error("no part " + name);
    }
    Ref<models::Node> NodeNamed(const std::string& name) const
    {
        for (const Ref<models::Node>& node : Hall().Nodes())
            if (node->Name() == name)
                return node;
        throw Error("no node " + name);
    }
    Ref<models::Port> PortNamed(const std::string& station, const std::string& name) const
    {
        for (const Ref<models::Station>& at : Hall().Stations())
            if (at->Name() == station)
                for (const Ref<models::Port>& port : at->Ports())
                    if (port->Name() == name)
                        return port;
        throw Error("no port " + name);
    }

    /// A static transport of the hall that stops at the points given, carrying the parts given.
    Ref<models::StaticTransportActivity> Transport(const List<Ref<models::PathPoint>>& stops,
                                                   const List<Ref<models::Part>>& materials)
    {
        auto activity = MakeRef<models::StaticTransportActivity>();
        activity->TransportMaterials().Assign(materials);
        for (const Ref<models::PathPoint>& stop : stops) {
            auto work = MakeRef<models::TransportWork>();
            work->SetLocation(stop);
            activity->TransportWorks().Add(work);
        }
        Hall().StaticTransportActivities().Add(activity);
        return activity;
    }

    /// The dialog shown in the pane's frame of that name.
    template <class Dialog>
    Dialog* Hosted(const char* name) const
    {
        const auto* frame = qobject_cast<app::DialogFloatingContent*>(Host->Hosted(QString::fromLatin1(name)));
        return frame ? qobject_cast<Dialog*>(frame->Content()) : nullptr;
    }

    /// A stop's operation: how many parts are loaded and unloaded there, and in what time.
    static Ref<models::Operation> Operation(int load, double loadTime, int unload, double unloadTime)
    {
        auto operation = MakeRef<models::Operation>();
        operation->Load = load;
        operation->LoadTime = loadTime;
        operation->Unload = unload;
        operation->UnloadTime = unloadTime;
        return operation;
    }

    /// Runs a step that ends by bringing back the activity dialog. That dialog is not part of these tests; where it
    /// is missing, the pane says so by throwing.
    template <class Step>
    static void BackToActivities(Step step)
    {
        try {
            step();
        } catch (const Error&) {
        }
        Settle();
    }
};

} // namespace quorvik::testing
