#pragma once

#include "../bulk_nodes.h"
#include "app/bulk/engine/bulk_settings_host.h"
#include "app/bulk/engine/data_structure.h"
#include "app/bulk/engine/state_mode.h"
#include "app/bulk/engine/tree_selection.h"
#include "app/bulk/engine/tree_view_actions.h"
#include "app/bulk/engine/tree_view_factory.h"
#include "app/shell/qvk_service_ex.h"
#include "base/text.h"
#include "models/document/document.h"

#include <gtest/gtest.h>

#include <map>

namespace quorvik::testing {

/// A grid dialog that counts what the engine tells it.
class FakeGridView : public app::BulkSettingGridView
{
public:
    void ModeChanged() override { ++modeChanges; }
    void Show() override { ++shows; }

    int modeChanges = 0;
    int shows = 0;
};

/// A preset dialog that records the refreshes the engine asks for, in order.
class FakePresetView : public app::BulkSettingPresetView
{
public:
    void UpdatePresetMenu(Ref<app::PresetItemExtention>) override { calls.push_back("UpdatePresetMenu"); }
    void ControlButton() override { calls.push_back("ControlButton"); }
    void ControlOverwriteButton() override { calls.push_back("ControlOverwriteButton"); }
    void ControlSaveAsButton() override { calls.push_back("ControlSaveAsButton"); }
    void ControlDeleteButton() override { calls.push_back("ControlDeleteButton"); }
    void ControlImportButton() override { calls.push_back("ControlImportButton"); }
    void ControlOpenButton() override { calls.push_back("ControlOpenButton"); }
    void ControlProjectTreeView() override { calls.push_back("ControlProjectTreeView"); }

    List<std::string> calls;
};

/// A project pane as the engine sees it: the live project, the reloads, and the open dialogs.
class FakeBulkHost : public app::BulkSettingsHost
{
public:
    Ref<models::Project> MyProject() const override { return live; }
    void ReplaceProject(Ref<models::Project> project) override { live = std::move(project); }
    void ReloadAll() override { ++reloads; }
    Ref<models::Project> CloneProject(models::Project& project) const override
    {
        return app::QVKServiceEx::CloneProject(project);
    }
    app::BulkSettingGridView* GridDialog(int index) const override
    {
        const auto found = grids.find(index);
        return found == grids.end() ? nullptr : found->second.get();
    }
    app::BulkSettingPresetView* PresetDialog() const override { return preset.get(); }

    Ref<models::Project> live;
    int reloads = 0;
    std::map<int, std::unique_ptr<FakeGridView>> grids;
    std::unique_ptr<FakePresetView> preset = std::make_unique<FakePresetView>();
};

/// An engine state over a small factory, with its project tree built as the preset dialog builds it and a working
/// copy made: layout "Hall" with stations F1 (port P1) and F2 (port P2), nodes N1 and N2, product Car made at F1 and
/// F2, and a member Alice of the team "Team".
class BulkEngineTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        Live = BulkFactory();
        Start();
    }

    /// Makes the engine state over `Live` with its tree and a working copy.
    void Start()
    {
        State = std::make_unique<app::StateMode>();
        auto host = std::make_unique<FakeBulkHost>();
        Host = host.get();
        Host->live = Live;
        State->InitializeProjectPane(std::move(host));

        Factory = std::make_unique<app::TreeViewFactory>(*State);
        auto root = app::TreeViewFactory::CreateRootNode();
        Factory->GetMember(&app::TreeViewFactory::RootClass(), root, app::TreeViewFactory::DEFAULT_DEPTH);
        State->SetRootNode(root);

        Tree.SetRootNodes({root});
        Tree.CheckAll();
        app::NodeListForTreeView all(Tree.SelectedNodes(), true);
        all.RemoveIf([](const app::NodeRef& node) { return node->Depth() == 0; });
        AllNode = all;
        List<app::NodeRef> layoutMembers;
        for (const auto& node : AllNode)
            if (node->IsLayoutMember())
                layoutMembers.push_back(node);
        State->LayoutMembersController().SetLayoutMemberNodes(layoutMembers);
        Tree.Clear();
        if (State->EditRule().CreateReferencedDic(AllNode))
            Factory->SetReferPath(AllNode);
        Actions = std::make_unique<app::TreeViewActions>(*State, Tree, AllNode, std::nullopt, *Factory);
        Actions->RecordingTreeView();
        State->CloneProjectFromProjectPane();
    }

    app::NodeRef Node(const std::string& path) const { return NodeAt(State->RootNode(), path); }
    List<app::NodeRef> Nodes(std::initializer_list<std::string> paths) const
    {
        return NodesAt(State->RootNode(), paths);
    }

    /// The text of every cell of every grid row.
    static List<List<std::string>> CellTexts(const app::RowList& rows)
    {
        List<List<std::string>> texts;
        for (const auto& row : rows) {
            List<std::string> cells;
            for (const auto& cell : row->Columns())
                cells.push_back(cell->ValueText());
            texts.push_back(cells);
        }
        return texts;
    }

    models::Project& Copy() const { return *State->Project(); }
    models::Layout& CopyHall() const { return *Copy().Layouts()[0]; }

    /// Registers a grid dialog under the next number, with a fake dialog in the pane.
    int OpenGrid(const List<app::NodeRef>& nodes, Ref<app::PresetItemExtention> preset = {},
                 app::DialogKinds kind = app::DialogKinds::Normal)
    {
        const int index = State->GetNewInex();
        State->BulksettingStateDic()[index] = MakeRef<app::StateDialog>(*State, nodes, preset, kind);
        Host->grids[index] = std::make_unique<FakeGridView>();
        return index;
    }

    void CloseGrid(int index)
    {
        State->BulksettingStateDic().erase(index);
        Host->grids.erase(index);
    }

    Ref<models::Project> Live;
    std::unique_ptr<app::StateMode> State;
    FakeBulkHost* Host = nullptr;
    std::unique_ptr<app::TreeViewFactory> Factory;
    app::TreeSelection Tree;
    List<app::NodeRef> AllNode;
    std::unique_ptr<app::TreeViewActions> Actions;
};

} // namespace quorvik::testing
