// The game manager: the one component that owns the state of a run and its flow, from
// start-up through mission preparation, take-off, flight, spawning, the end of a run
// and the rewards. Its per-frame step counts the kilometres, burns fuel, applies the
// environment to the ice, drives the engine sound, answers the back key and draws the
// fuel gauge; the larger flows are routines of the same object, one source file each:
//
//   ManagerFrame.cpp     fields, creation, the per-frame step and the fuel gauge
//   ManagerStartup.cpp   the start-up routine and the version check
//   ManagerMission.cpp   mission preparation, booster counters, the not-unlocked note
//   ManagerFlight.cpp    the flight routine and the tutorial's tap wait
//   ManagerSpawners.cpp  planets, asteroids, waves, fuel, gems, ice refills
//   ManagerEndOfRun.cpp  the end of a run, the paid continue, the way back
//   ManagerRewards.cpp   rewards, coins, fuel refill and the in-flight boosters
//   ManagerReadout.cpp   the speed, level and endless-ranking readout
//   ManagerTutorial.cpp  the first-run tutorial script
//
// Scene references are set by the scene's builder before the first frame and assumed
// present; every value marked as state starts at zero, false or empty.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/core/Scene.h"
#include "engine/core/Task.h"
#include "game/flight/Environment.h"

namespace engine {
class AudioSource;
class CanvasGroup;
class Image;
class InputField;
class RectTransform;
class Sprite;
class Text;
}  // namespace engine

namespace floemark {

class MapGenerator;
class ShowTypedText;
class WindowsSystem;

class Manager : public engine::Component {
public:
    using GameObjectRef = engine::Ref<engine::GameObject>;
    using TextRef = engine::Ref<engine::Text>;
    using ImageRef = engine::Ref<engine::Image>;
    using GroupRef = engine::Ref<engine::CanvasGroup>;
    using TransformRef = engine::Ref<engine::Transform>;
    using SpriteRef = std::shared_ptr<engine::Sprite>;

    // ---- fields, in their fixed order ----
    static inline Manager* Instance = nullptr;
    GameObjectRef spaceship;
    float shipCurrentSpeed = 0;
    float shipMaximumSpeed = 0;
    bool canControlUpDownMovement = false;
    engine::Ref<engine::AudioSource> shipAudioEngine;
    float currentKilometers = 0;
    int targetKilometers = 0;
    bool isEnd = false;
    bool isEndTutorial = false;
    bool takeFuel = false;
    std::vector<engine::Template> asteroids;
    std::vector<engine::Template> asteroidsMagma;
    std::vector<engine::Template> asteroidsIce;
    TransformRef asteroidParent;
    GameObjectRef spacestation;
    engine::Template planet;
    TransformRef planetParent;
    GroupRef canvasLoading;
    GroupRef canvasAlwaysActive;
    GroupRef canvasMenu;
    GroupRef canvasGame;
    GroupRef canvasPanelInfo;
    GroupRef canvasTutorial;
    GameObjectRef windowEndGame;
    GameObjectRef windowExit;
    engine::Ref<WindowsSystem> windowInformation;
    GameObjectRef windowUpdateGame;
    GameObjectRef buttonLeaderboard;
    GameObjectRef buttonLeaderboardEndless;
    GameObjectRef buttonBuySpaceship;
    engine::Template prefab_buttonGrayed;
    TextRef kilometersLeftLabel;
    TextRef kilometersCounterLabel;
    TextRef speedLabel;
    TextRef levelLabel;
    TextRef textPanelInfo;
    GameObjectRef buttonStartMission;
    TextRef moneyText;
    engine::Template notUnlockedLabel;
    ImageRef environment_imageWindowBg;
    TextRef environment_textInfo;
    Environment environmentType = Environment::Normal;
    GameObjectRef UIBanned;
    TextRef TextBanned;
    std::vector<GameObjectRef> buttonBonus;  // 4, by booster id
    std::vector<TextRef> bonusAmountText;    // 4
    std::vector<GameObjectRef> bonusGrayed;  // 4
    GameObjectRef windowBeforeStart;
    TextRef wbsLevel;
    TextRef wbsKilometers;
    std::vector<TextRef> wbsBoosters;  // 4
    GameObjectRef wbsGiftImage;
    std::vector<GameObjectRef> reqObject;          // 4: blue, red, green gems, ice left
    std::vector<engine::Template> reqCollectible;  // 4: the three gems, the ice refill
    GameObjectRef reqContent;
    std::vector<int> reqValues;
    std::vector<int> reqValuesFake;
    std::vector<bool> _reqEnabled;
    bool _isRequirementsGenerated = false;
    std::vector<GameObjectRef> gameReqImages;  // 4
    engine::Template fuelPrefab;
    GameObjectRef fuelBar;
    GameObjectRef fuelGauge;  // the whole gauge: frame, bar, drop and percentage
    engine::Ref<engine::RectTransform> _fuelBarRect;
    ImageRef _fuelBarImage;
    float fuelCurrent = 0;
    float fuelMax = 100;
    float fuelPercent = 0;
    float fuelCurrentPercent = 0;
    TextRef fuelTextLeft;
    std::vector<engine::Color> fuelBarColor;  // 3: 50 % and more, 10 % up to 50 %, below 10 %
    TransformRef collectiblesParent;
    GameObjectRef rewardWindow;
    TextRef rewardTextIceLeft;
    TextRef rewardTextCoin;
    GameObjectRef rewardIceIcon;
    engine::Template rewardCoinPrefab;
    bool _isRewardClaimed = false;
    // What the won mission paid at its arrival, shown by the reward window and its coin.
    int _wonPay = 0;
    GameObjectRef rewardButtonClaim;
    TransformRef rewardCoinPos;
    GameObjectRef buttonCoin;
    GameObjectRef obj_doubleReward;
    TextRef rewardTextLevel;
    GameObjectRef addRewardOpenText;
    GameObjectRef addRewardImageGift;
    engine::Template addRewardPrefab;
    std::vector<SpriteRef> addRewardSprites;  // by booster id
    bool _isAdditionalRewardOpened = false;
    GameObjectRef overWindow;
    std::vector<GameObjectRef> overRequirementsNotMet;  // 5: gems, ice, fuel
    int overContinuePrice = 0;
    TextRef overContinuePriceText;
    GameObjectRef overText5000;
    int overLoseTimes = 0;
    bool overIsContinued = false;
    GameObjectRef obj_warningAsteroidWave;
    std::vector<SpriteRef> sprite_warningAsteroidWave;  // 3, by wave type
    TextRef overTitle;
    engine::Ref<MapGenerator> mapGen;
    engine::RoutineHandle instantiatePlanetsHandle, instantiateAsteroidsHandle, instantiateAsteroidsWaveHandle,
        startGameHandle, instantiateFuelHandle, instantiateCollectibleHandle, instantiateCollectibleIceHandle;
    // The end of the current run, while its window waits: a run ends once.
    engine::RoutineHandle endGameHandle;
    // The way back to the station, once it is taken.
    engine::RoutineHandle reloadAfterEndGameHandle;
    bool isEndlessMode = false;
    bool isEndlessAfterEnd = false;
    GroupRef canvasTutorialAstronaut;
    engine::Ref<ShowTypedText> tutorialAstronautText;
    GameObjectRef tutorialAstronautTapToContinue;
    GameObjectRef tutorial_buttonFullscreenContinue;
    GameObjectRef tutorial0_WindowName;
    engine::Ref<engine::InputField> tutorial0_NameInputField;  // the typed name
    GameObjectRef tutorial0_ArrowShipLeft, tutorial0_ArrowShipRight;
    GameObjectRef tutorial0_IntroBackground;
    GameObjectRef tutorial0_IntroText;
    GroupRef tutorial_CanvasSelectLanguage;
    GroupRef tutorial_CanvasAcceptPolicy;
    bool isLanguageSelected = false, isPolicyAccepted = false, tutorial0_NameInserted = false;
    bool startFinished = false;
    bool isUpdated = false;
    bool TouchedDown = false;
    TextRef log;

    // ---- creation and the per-frame step ----
    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;
    void FuelControl();
    static engine::Color ColorT(float r, float g, float b, float a);
    void ExitGame();
    void Log(const std::string& msg);

    // ---- start-up ----
    engine::Routine StartUpRoutine();
    void CheckIsGameUpdated();
    void ExitUpdateGame();

    // ---- mission preparation ----
    void OpenWindowBeforeStart();
    void RefreshBonusAmount(int id);
    void StartFlying(bool endless);
    void SpawnNotUnlocked();

    // ---- the flight ----
    engine::Routine StartGameRoutine();
    engine::Routine TutorialWait();
    // Until `typed` stands whole: typed out, or shown at once by a tap while it types. That
    // tap is spent on it; going on takes the next one.
    engine::Routine UntilTypedRoutine(engine::Ref<ShowTypedText> typed);

    // ---- spawners ----
    engine::Routine InstantiatePlanetsRoutine();
    engine::Routine InstantiateAsteroidsRoutine();
    engine::Routine InstantiateAsteroidsWaveRoutine();
    engine::Routine InstantiateFuelRoutine();
    engine::Routine InstantiateCollectibleRoutine();
    engine::Routine InstantiateCollectibleIceRoutine();
    void SpawnFuel();
    void DeleteAllObjects();

    // ---- the end of a run ----
    // Ends the run, unless it has ended already: the first ending of a frame wins and
    // a later one (the ice, the tank, an unmet arrival) changes nothing.
    void EndGame();
    engine::Routine EndGameRoutine();
    void ContinueAfterEnd();
    void ReloadAfterEndGame();
    engine::Routine ReloadAfterEndGameRoutine();

    // ---- rewards, coins and boosters ----
    void ClaimReward();
    void OpenAdditionalReward();
    engine::Routine ClaimRewardRoutine();
    void AddMoney(int amount);
    engine::Routine AddMoneyRoutine(int amount);
    // Coins already in the record (a won mission's pay) counted up on the counter as if
    // they came now, and the record then saved to both copies; the record does not change.
    void ShowPaidMoney(int amount);
    // Adds `amount` to money and moneyTotal alike within what the game counts in; the
    // amount added.
    int PayMoney(int amount);
    // The counter's count from `amount` below the record's coins up to them, then the save.
    engine::Routine CountMoneyRoutine(int amount);
    void TakeMoney(int amount);
    engine::Routine TakeMoneyRoutine(int amount);
    void CollectedFuel();
    engine::Routine AddFuel();
    void BonusShield();
    void BonusExplode();
    void BonusMaterialize(bool take);
    void BonusFuel(bool take);

    // ---- the readout ----
    engine::Routine ChangeTextSpeedRoutine(bool endless);
    std::string EndlessLeaderboardText(int playerPos) const;

    // ---- the first-run tutorial ----
    engine::Routine StartTutorialRoutine();
    void LanguageSelected();
    void PolicyAccepted();
    void TutorialNameInsert();

    // ---- rules shared by the flows (pure arithmetic) ----
    // The length of the mission of `level`, in kilometres.
    static int MissionLength(int level);
    // The coins a continue costs after `looseTimes` failures in this scene.
    static int ContinuePrice(float multiplier, bool endless, int looseTimes);
    // The kilometres a continue adds to a mission.
    static int AdditionalKilometers(float maximumSpeed, float speed);
    // The reward's countdown: the ice percentages the counter shows tick by tick (the
    // last one the ice that arrived), the coin part and the level bonus. Intact ice pays
    // double and has no countdown.
    struct RewardTally {
        std::vector<int> counters;
        int coinReward = 0;
        int rewardLevel = 0;
        bool doubleReward = false;
    };
    static RewardTally TallyReward(int iceDurability, float shipSpeed, int raisedLevel);
    // The tally of the mission won last (set at its arrival, with the level it raised).
    RewardTally _wonTally;
    // The speed readout: the key's text, then S x whole(speed x 100) x 2, a blank and the
    // unit ("Speed: 800 km/s", as at rest "Speed: 0 km/s").
    static std::string SpeedText(float shipSpeed, float currentSpeed);
    // The reason of a ban as the ban screen shows it: the game's own reason in the chosen
    // language, any other as the record holds it.
    static std::string BanReasonText(const std::string& reason);

    // The build's own version number (its version string read as a whole number).
    static int OwnVersion();
    // Stands in for the build's number in the version check (tests of an older build).
    static inline std::optional<int> ownVersionForTests;
    // A name's length as the name window counts it: in UTF-16 code units.
    static int NameLength(const std::string& utf8);
    // The name rule's bounds, in those units: the name field takes no more than the longest
    // while the player types, as a page's text field with that maxlength does.
    static constexpr int kNameShortest = 3, kNameLongest = 20;

private:
    void GenerateRequirements();
    engine::Routine CheckIsGameUpdatedRoutine();
    // The version check's answer, asked for at the start of a returning player's start.
    std::optional<engine::Task<std::string>> _versionAnswer;
};

}  // namespace floemark
