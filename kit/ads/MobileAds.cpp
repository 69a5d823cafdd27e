/*
 * Runs an ad service inside the frame loop: calls put work into queues, and Update carries it out
 * on the game thread. A full-screen load passes through Answer, which creates the ad; its Show
 * hands it to Open, and _showing then holds it until CloseShowing. Banners share the load queue
 * but are answered through Loaded or Failed on the view, which owns the decision whether its strip
 * is visible. Initialize has to take effect before a load comes due, or that load fails.
 */
#include "kit/ads/MobileAds.h"

#include <fmt/format.h>

#include <cmath>

#include "engine/core/World.h"
#include "engine/input/InputSystem.h"
#include "engine/render/RenderSystem.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "kit/overlay/Overlay.h"

namespace kit {

namespace {

using engine::TextAnchor;
const engine::Color kBackdrop{0.03f, 0.03f, 0.06f, 0.94f};
const engine::Color kCard{0.98f, 0.95f, 0.86f, 1};
const engine::Color kInk{0.16f, 0.12f, 0.1f, 1};
const engine::Color kClose{0.55f, 0.12f, 0.14f, 1};
const engine::Color kBadge{0.96f, 0.78f, 0.2f, 1};
const engine::Color kStrip{0.12f, 0.14f, 0.2f, 0.95f};

}  // namespace

const char* AdFormatName(AdFormat format) {
  switch (format) {
    case AdFormat::Interstitial:
      return "interstitial";
    case AdFormat::Rewarded:
      return "rewarded";
    case AdFormat::AppOpen:
      return "appopen";
    case AdFormat::Banner:
      return "banner";
  }
  return "";
}

MobileAds::MobileAds(engine::World& world) : WorldSystem(world) {}

// The flag is set before `done` runs, so the callback already finds the service initialised.
void MobileAds::Initialize(std::function<void()> done) {
  RunNextFrame([this, done = std::move(done)] {
    _initialized = true;
    if (done) done();
  });
}

void MobileAds::RunNextFrame(std::function<void()> action) {
  _nextFrame.push_back(std::move(action));
}

// Nothing is checked here; the unit id and the initialised flag are looked at when the load comes
// due. With a latency of 1, a load made at 10.0 is answered by the first Update at 11.0 or later.
void MobileAds::Load(AdFormat format, const std::string& unitId, LoadCallback done) {
  double now = GetWorld().GetTime().RealTime();
  _loads.push_back({format, unitId, now + loadLatency, std::move(done), {}});
}

std::shared_ptr<BannerView> MobileAds::CreateBanner(const std::string& unitId, AdSize size,
                                                    AdPosition position) {
  return std::make_shared<BannerView>(*this, unitId, size, position);
}

// The queue holds the view weakly, so a view that is dropped before its answer is not kept alive
// by the request.
void MobileAds::RequestBanner(const std::shared_ptr<BannerView>& banner) {
  double now = GetWorld().GetTime().RealTime();
  _loads.push_back({AdFormat::Banner, banner->UnitId(), now + loadLatency, {}, banner});
}

std::string MobileAds::NextResponseId() {
  return fmt::format("house-{}", ++_responses);
}

// An empty unit, an empty catalogue or a miss of the fill rate: no ad.
std::optional<HouseAdCard> MobileAds::PickCard(AdFormat format, const std::string& unitId,
                                               AdError& error) {
  // The first matching reason wins, and the empty catalogue must be ruled out before a card is
  // drawn from it. With a fillRate of 0.25, a draw of 0.3 is a miss and 0.1 gets a card.
  if (!_initialized) {
    error = {1, "The ad service is not initialised."};
  } else if (unitId.empty()) {
    error = {2, fmt::format("No ad unit id for the {} ad.", AdFormatName(format))};
  } else if (catalogue.empty()) {
    error = {3, "No fill: the house-ad catalogue is empty."};
  } else if (_random.Value() >= fillRate) {
    error = {3, "No fill."};
  } else {
    return catalogue[static_cast<size_t>(_random.Range(0, static_cast<int>(catalogue.size())))];
  }
  return std::nullopt;
}

void MobileAds::Answer(PendingLoad& load) {
  AdError error;
  std::optional<HouseAdCard> card = PickCard(load.format, load.unitId, error);
  // The number is used up even when no card was found, so ids count answers and may have gaps
  // between ads.
  ResponseInfo info{"HouseAdsAdapter", NextResponseId()};
  if (load.format == AdFormat::Banner) {
    // The lock keeps the view alive while its handler runs. A view that is gone or destroyed gets
    // no answer.
    if (auto banner = load.banner.lock(); banner && !banner->IsDestroyed()) {
      if (card) {
        banner->Loaded(*card, info);
      } else {
        banner->Failed(error);
      }
    }
    return;
  }
  if (!load.done) return;
  // The callback gets either an ad or an error, never both.
  if (!card) {
    load.done(nullptr, error);
    return;
  }
  load.done(std::make_shared<FullScreenAd>(*this, load.format, load.unitId, *card, info),
            std::nullopt);
}

void MobileAds::Update() {
  // The queue is emptied before its actions run, so an action that queues another one leaves it
  // for the next frame and does not disturb this loop.
  auto actions = std::move(_nextFrame);
  _nextFrame.clear();
  for (auto& action : actions) action();

  double now = GetWorld().GetTime().RealTime();
  // Due loads are taken out before any is answered, because a callback may call Load again and
  // grow _loads, which would invalidate the iterators.
  std::vector<PendingLoad> due;
  for (auto it = _loads.begin(); it != _loads.end();) {
    if (it->due <= now) {
      due.push_back(std::move(*it));
      it = _loads.erase(it);
    } else {
      ++it;
    }
  }
  for (PendingLoad& load : due) Answer(load);

  // This follows the answers, so an ad shown from a load callback gets its first tick in the same
  // frame.
  if (_showing) {
    TickShowing(GetWorld().GetTime().UnscaledDeltaTime());
    _focus.Poll(GetWorld().GetSystem<engine::InputSystem>());
  }
}

// ---- Full-screen ads

void FullScreenAd::Show(std::function<void(const Reward&)> onReward) {
  // The ad must already be owned by a shared_ptr, as Answer creates it. The copy captured below
  // keeps it alive until the failure handler has run on a later update.
  auto self = shared_from_this();
  if (!CanShowAd() || _ads.Showing()) {
    AdError error{
        4, _ads.Showing() ? "Another ad is already on screen." : "The ad was already shown."};
    _ads.RunNextFrame([self, error] {
      if (self->OnAdFullScreenContentFailed) self->OnAdFullScreenContentFailed(error);
    });
    return;
  }
  // Marked before Open, whose handlers may already ask CanShowAd.
  _shown = true;
  _onReward = std::move(onReward);
  _ads.Open(self);
}

// The watch state is reset and the overlay built before the handlers run, so they find the ad on
// screen. Paid is reported before opened.
void MobileAds::Open(const std::shared_ptr<FullScreenAd>& ad) {
  _showing = ad;
  _watched = 0;
  _rewarded = false;
  BuildOverlay(*ad);
  if (ad->OnAdPaid) ad->OnAdPaid(AdValue{ad->Card().micros, "USD"});
  if (ad->OnAdFullScreenContentOpened) ad->OnAdFullScreenContentOpened();
}

void MobileAds::TickShowing(float seconds) {
  _watched += seconds;
  if (_showing->Format() != AdFormat::Rewarded || !_status) return;
  // With rewardSeconds at 5, 4.2 watched seconds leave 0.8, which is rounded up to "1 s". At 5 the
  // callback fires once, while the ad is still open; an ad closed earlier never calls it.
  if (!_rewarded && _watched >= rewardSeconds) {
    _rewarded = true;
    _status->text = "Reward earned! Close the ad to collect it.";
    if (_showing->_onReward) _showing->_onReward(Reward{"coins", 1});
  } else if (!_rewarded) {
    _status->text =
        fmt::format("Reward in {} s", static_cast<int>(std::ceil(rewardSeconds - _watched)));
  }
}

void MobileAds::CloseShowing() {
  if (!_showing) return;
  // The local pointer keeps the ad alive for its handler. Everything is cleared before that call,
  // so the handler can show another ad without its new overlay being wiped here.
  auto ad = std::move(_showing);
  _showing = nullptr;
  _focus.Clear();
  if (_overlay) GetWorld().Destroy(_overlay.Get());
  _overlay = nullptr;
  _status = nullptr;
  if (ad->OnAdFullScreenContentClosed) ad->OnAdFullScreenContentClosed();
}

void MobileAds::BuildOverlay(const FullScreenAd& ad) {
  engine::World& world = GetWorld();
  if (_overlay) world.Destroy(_overlay.Get());
  engine::GameObject* root = overlay::MakeCanvas(world, "HouseAd", kSortingOrder);
  overlay::MakePanel(*root, "Backdrop", {0, 0}, {1, 1}, {0, 0}, kBackdrop);
  engine::Image* card =
      overlay::MakePanel(*root, "Card", {0.5f, 0.5f}, {0.5f, 0.5f}, {720, 560}, kCard);
  engine::GameObject& c = card->GetGameObject();
  engine::Image* picture = overlay::MakePanel(c, "Picture", {0.5f, 0.5f}, {0.5f, 0.5f}, {320, 320},
                                              {1, 1, 1, 1}, {0, 80});
  picture->raycastTarget = false;
  if (!ad.Card().image.empty()) {
    picture->sprite = world.GetSystem<engine::RenderSystem>().Assets().LoadSprite(ad.Card().image);
  }
  overlay::MakeLabel(c, "Title", ad.Card().title, 38, TextAnchor::MiddleCenter, {680, 50},
                     {0, -120}, kInk);
  overlay::MakeLabel(c, "Text", ad.Card().text, 24, TextAnchor::MiddleCenter, {680, 60}, {0, -175},
                     kInk);
  // The label exists for each format but stays empty unless the ad is rewarded. Its first text
  // matches the countdown before any tick.
  engine::Text* status = overlay::MakeLabel(
      c, "Status",
      ad.Format() == AdFormat::Rewarded
          ? fmt::format("Reward in {} s", static_cast<int>(std::ceil(rewardSeconds)))
          : "",
      22, TextAnchor::MiddleCenter, {680, 30}, {0, -235}, kInk);
  engine::Image* badge =
      overlay::MakePanel(c, "Badge", {0, 1}, {0, 1}, {64, 30}, kBadge, {44, -27});
  badge->raycastTarget = false;
  overlay::MakeLabel(badge->GetGameObject(), "Label", "Ad", 20, TextAnchor::MiddleCenter, {64, 30},
                     {0, 0}, kInk);
  engine::Button* close =
      overlay::MakeButton(c, "Close", "Close  X", {150, 48}, {270, 246}, kClose);
  close->onClick.AddListener([this] { CloseShowing(); });
  // The close button is the ring's only entry.
  _focus.Set({close});
  _overlay = root;
  _status = status;
}

// ---- Banners

BannerView::BannerView(MobileAds& ads, std::string unitId, AdSize, AdPosition)
    : _ads(ads), _unitId(std::move(unitId)) {}

// The strip belongs to the world; Destroy() takes it away, the world takes it at its end.
BannerView::~BannerView() {
  _destroyed = true;
}

// The view must be owned by a shared_ptr, as CreateBanner makes it, for shared_from_this to work.
void BannerView::LoadAd() {
  if (_destroyed) return;
  _loading = true;
  _ads.RequestBanner(shared_from_this());
}

void BannerView::Show() {
  _wantShown = true;
  Refresh();
}

void BannerView::Hide() {
  _wantShown = false;
  Refresh();
}

void BannerView::Destroy() {
  // Set first and kept, so a load still in the queue is ignored when it comes due.
  _destroyed = true;
  if (_strip) _strip->GetWorld().Destroy(_strip.Get());
  _strip = nullptr;
}

bool BannerView::IsVisible() const {
  return _strip && _strip->ActiveSelf();
}

void BannerView::Loaded(const HouseAdCard& card, ResponseInfo info) {
  _loading = false;
  _loaded = true;
  _info = std::move(info);
  // A reload replaces the strip of the previous ad. The new one starts inactive and Refresh
  // applies the last Show or Hide, before the handler hears of the load.
  if (_strip) _strip->GetWorld().Destroy(_strip.Get());
  _strip = _ads.BuildBannerStrip(card);
  Refresh();
  if (OnBannerAdLoaded) OnBannerAdLoaded();
}

// _loaded and the strip are left alone, so a failed reload keeps the earlier banner.
void BannerView::Failed(const AdError& error) {
  _loading = false;
  if (OnBannerAdLoadFailed) OnBannerAdLoadFailed(error);
}

void BannerView::Refresh() {
  if (_strip) _strip->SetActive(_wantShown && _loaded && !_destroyed);
}

engine::GameObject* MobileAds::BuildBannerStrip(const HouseAdCard& card) {
  engine::World& world = GetWorld();
  // One below the full-screen overlay's order, 30499 against 30500, so a full-screen ad covers the
  // banner.
  engine::GameObject* root = overlay::MakeCanvas(world, "HouseBanner", kSortingOrder - 1);
  // The offset is half the strip's size, 234 of 468 and 30 of 60, which sets it flush in the top
  // right corner.
  engine::Image* strip =
      overlay::MakePanel(*root, "Strip", {1, 1}, {1, 1}, {468, 60}, kStrip, {-234, -30});
  strip->raycastTarget = false;
  engine::GameObject& s = strip->GetGameObject();
  engine::Image* icon =
      overlay::MakePanel(s, "Icon", {0, 0.5f}, {0, 0.5f}, {52, 52}, {1, 1, 1, 1}, {30, 0});
  icon->raycastTarget = false;
  if (!card.image.empty())
    icon->sprite = world.GetSystem<engine::RenderSystem>().Assets().LoadSprite(card.image);
  overlay::MakeLabel(s, "Title", card.title + ": " + card.text, 18, TextAnchor::MiddleLeft,
                     {390, 52}, {30, 0});
  root->SetActive(false);
  return root;
}

}  // namespace kit
