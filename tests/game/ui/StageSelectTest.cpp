/*
 * Tests the two halves of stage selection separately, each on its own small runtime built by hand.
 * The stage tests set the highest stage on GameManager, let UIManager lay out the buttons and read
 * back their state. The snapping tests drag or step a four-page scroll view, then run frames until
 * the content has eased to a page.
 */
#include <gtest/gtest.h>

#include "engine/platform/Prefs.hpp"
#include "engine/platform/PrefsStore.hpp"
#include "engine/ui/Button.hpp"
#include "engine/ui/RectTransform.hpp"
#include "engine/ui/ScrollRect.hpp"
#include "game/core/GameManager.hpp"
#include "game/ui/LevelOrganizer.hpp"
#include "game/ui/ScrollSnapping.hpp"
#include "game/ui/StageButton.hpp"
#include "game/ui/UIManager.hpp"

using namespace game;

namespace {

struct StageSelectTest : ::testing::Test {
  void SetUp() override {
    GameManager::ResetForNewRuntime();
    UIManager::ResetForNewRuntime();
    engine::Prefs::Use(&store);
    engine::Object* managers = rt.CreateObject("UIManager");
    ui = managers->AddComponent<UIManager>();
    ui->Enabled(false);  // no start-up: the stage records and buttons are made here
    organizer = managers->AddComponent<LevelOrganizer>();
    ui->levelOrganizer = organizer;
    gm = rt.CreateObject("GameManager")->AddComponent<GameManager>();
    for (int i = 0; i < Const::TOTAL_STAGE; ++i) {
      // Stage numbers start at 1 while the lists start at 0, so stageBtn[2] is stage 3. Only the
      // first record starts with its flag set.
      organizer->levelList.push_back(Level{i + 1, i == 0});
      engine::Object* o = rt.CreateObject("StageButton");
      auto* button = o->AddComponent<StageButton>();
      button->level = i + 1;
      button->unlocked = o->AddComponent<engine::Button>();
      button->selectPanel = rt.CreateObject("select", o);
      button->locked = rt.CreateObject("locked", o);
      button->completed = rt.CreateObject("completed", o);
      button->selectPanel->SetActive(false);
      ui->stageBtn[i] = button;
    }
  }
  // The store is a member of the fixture, so it is detached here before it is destroyed.
  void TearDown() override { engine::Prefs::Use(nullptr); }

  engine::PrefsStore store;
  engine::Runtime rt;
  UIManager* ui = nullptr;
  LevelOrganizer* organizer = nullptr;
  GameManager* gm = nullptr;
};

TEST_F(StageSelectTest, UnlocksUpToTheHighestStageMarksTheOnesBelowAndPreselectsIt) {
  // The same buttons serve all three passes, so each layout must also undo the marks of the one
  // before. With 3 as the highest, stages 1 to 3 are open, 1 and 2 are completed and 3 is framed.
  for (int highest : {1, 3, 9}) {
    gm->Stage(highest);
    ui->StageSelectLayout();
    EXPECT_EQ(ui->levelSelected, highest);
    for (int i = 0; i < Const::TOTAL_STAGE; ++i) {
      StageButton* b = ui->stageBtn[i].Get();
      bool open = i < highest;
      EXPECT_EQ(b->unlocked->interactable, open) << "stage " << i + 1 << " of " << highest;
      EXPECT_EQ(b->locked->ActiveSelf(), !open) << "stage " << i + 1 << " of " << highest;
      EXPECT_EQ(b->completed->ActiveSelf(), i + 1 < highest) << "stage " << i + 1 << " of " << highest;
      EXPECT_EQ(b->selectPanel->ActiveSelf(), i + 1 == highest) << "stage " << i + 1 << " of " << highest;
    }
  }
}

TEST_F(StageSelectTest, SelectingAnotherStageMovesTheFrame) {
  gm->Stage(3);
  ui->StageSelectLayout();
  ui->stageBtn[0]->SelectStage();
  EXPECT_EQ(ui->levelSelected, 1);
  EXPECT_TRUE(ui->stageBtn[0]->selectPanel->ActiveSelf());
  EXPECT_FALSE(ui->stageBtn[2]->selectPanel->ActiveSelf());
}

// A scroll view of `pages` pages, each as wide as the 400-unit viewport.
struct SnapTest : ::testing::Test {
  void SetUp() override {
    engine::Object* view = rt.CreateObject("View");
    auto* viewRect = view->AddComponent<engine::RectTransform>();
    viewRect->sizeDelta = {400, 300};
    scroll = view->AddComponent<engine::ScrollRect>();
    engine::Object* content = rt.CreateObject("Content", view);
    auto* contentRect = content->AddComponent<engine::RectTransform>();
    scroll->content = contentRect;
    for (int i = 0; i < 4; ++i) rt.CreateObject("Page", content)->AddComponent<engine::RectTransform>();
    snap = view->AddComponent<ScrollSnapping>();
    rt.Frame(1.0 / 60);
    content_ = contentRect;
  }
  // The same event is passed throughout, so only the content's shift between the two OnDrag calls
  // tells the snapping how far and which way the drag went.
  void DragBy(float dx) {
    engine::PointerEvent e;
    snap->OnBeginDrag(e);
    snap->OnDrag(e);
    content_->SetAnchoredPosition(content_->anchoredPosition + glm::vec2(dx, 0));
    snap->OnDrag(e);
    snap->OnEndDrag(e);
  }
  // 120 frames of 1/60 s give the easing two seconds to finish.
  void Settle() {
    for (int i = 0; i < 120; ++i) rt.Frame(1.0 / 60);
  }
  engine::Runtime rt;
  engine::ScrollRect* scroll = nullptr;
  ScrollSnapping* snap = nullptr;
  engine::RectTransform* content_ = nullptr;
};

// One and a half viewports is 1.5 * 400 = 600 units; the step is negative because the content
// moves left to show a later page.
TEST_F(SnapTest, PagesAreOneAndAHalfViewportsApartAndTheFirstIsShown) {
  ASSERT_EQ(snap->pagePos.size(), 4u);
  EXPECT_FLOAT_EQ(snap->pagePos[1].x - snap->pagePos[0].x, -600.0f);
  EXPECT_FLOAT_EQ(content_->anchoredPosition.x, snap->pagePos[0].x);
  EXPECT_EQ(snap->currentPage, 0);
}

// Half a page step is 300 units. Taking the first page as 0, a drag to -100 is still nearest page
// 0, and one more gives page 1 at -600. From there -400 leads to -1000, nearest page 2 at -1200,
// and one more gives page 3.
TEST_F(SnapTest, ShortLeftDragGoesOnePageLongDragTwoRightDragBack) {
  DragBy(-100);  // less than half a page to the left
  Settle();
  EXPECT_EQ(snap->currentPage, 1);
  EXPECT_FLOAT_EQ(content_->anchoredPosition.x, snap->pagePos[1].x);  // placed exactly
  DragBy(-400);  // more than half a page: the nearest page, then one more
  Settle();
  EXPECT_EQ(snap->currentPage, 3);
  DragBy(-400);  // clamped at the last page
  Settle();
  EXPECT_EQ(snap->currentPage, 3);
  DragBy(50);
  Settle();
  EXPECT_EQ(snap->currentPage, 2);
  DragBy(0);  // no movement counts as a drag to the right
  Settle();
  EXPECT_EQ(snap->currentPage, 1);
}

TEST_F(SnapTest, EasingWaitsWhileThePointerIsHeld) {
  // The press is queued before any frame runs, so the move to page 1 has been requested but has
  // not begun when the pointer goes down. Release must resume it without a second request.
  snap->NextChoice();
  float before = content_->anchoredPosition.x;
  engine::Input::Push({engine::InputEvent::Kind::POINTER_DOWN, {5, 5}, 0});
  for (int i = 0; i < 10; ++i) rt.Frame(1.0 / 60);
  EXPECT_FLOAT_EQ(content_->anchoredPosition.x, before);
  engine::Input::Push({engine::InputEvent::Kind::POINTER_UP, {5, 5}, 0});
  Settle();
  EXPECT_FLOAT_EQ(content_->anchoredPosition.x, snap->pagePos[1].x);
}

}  // namespace
