#pragma once
// The new-run setup screen, a member of the title screen: the squad of three mechs, the pilot who
// flies with them, their names and colours, the custom squad editor, and the launch that drops the
// mechs out of the hangar before the run begins. The title screen forwards input while it is open,
// draws it every frame and takes the chosen squad when the launch request is raised.
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "Utilities/LayerCache.h"
#include "Utilities/LayoutBox.h"
#include "engine/core/Rect2D.h"
#include "engine/ui/AnimTracker.h"
#include "engine/ui/Animation.h"
#include "engine/ui/Button.h"
#include "engine/ui/TamselButton.h"
#include "engine/ui/TextBox.h"
#include "game/hangar/AdvancedOptions.h"
#include "game/profile/OnScreenRename.h"
#include "game/hangar/PhoneRename.h"
#include "game/hangar/PilotScreen.h"
#include "game/hangar/SquadList.h"
#include "game/profile/AchButton.h"
#include "game/units/PawnRef.h"
#include "game/units/Squad.h"
#include "platform/sound/SoundRuntime.h"

class ActiveLua;
class Pawn;
class Pilot;
class Skill;

// One mech option of the catalogue from which random and custom squads are made.
struct CustomMechOption {
    explicit CustomMechOption(const std::string& unitType = "") : type(unitType) {}
    bool unlocked = false;      // the source squad is unlocked in the current profile
    std::string type;           // unit type id (a script table name)
    std::string squadName;      // name id of the source squad
    std::string mechClass;      // the unit type's class
    Pawn* preview = nullptr;    // owned by the unit registry
};

// One class page of the catalogue.
struct CustomClassGroup {
    explicit CustomClassGroup(const std::string& className = "") : mechClass(className) {}
    std::string mechClass;
    std::vector<TamselButton> buttons;
    std::vector<int> optionIndexes;
};

class Hangar {
public:
    // The script environment it runs in (not owned).
    ActiveLua* lua;

    // The classes a squad is ordered by, in order.
    static const char* const kClassOrder[5];

    explicit Hangar(ActiveLua& lua);
    ~Hangar();
    Hangar(const Hangar&) = delete;
    Hangar& operator=(const Hangar&) = delete;

    // Title screen's calls. Update steps what moves, once a frame before the drawing; Render only
    // draws (it may run more than once a frame and changes nothing that shows).
    void Open();
    void Update();
    void Render();
    void MouseMove(int x, int y);
    void MouseButton(int action, int button);
    void ControllerButton(int action, int button);
    void Key(int action, int key);
    bool IsOpen() const;
    // Paints the whole window opaquely this frame: open, not closing, and its opening fade done.
    bool CoversWindow() const;
    // The opening fade's opacity of the scene.
    float SceneOpacity() const;
    Squad GetSquad() const { return currentSquad; }
    // The current squad's units now belong to the run: the next opening leaves them alone.
    void HandOverSquad();

    // Roster.
    std::vector<std::string> GetStartingSquad(int index);
    std::vector<std::string> MakeRandomSquad(bool chaos);
    void RerollRandomSquad(bool chaos);
    void BuildCustomOptions();
    void ApplyCustomSquad();
    void SelectSquad(int index);
    void MovePilot();
    void RandomizePilot();
    void TakeSquadListChoice();
    void TakePilotListChoice();
    void BuildRoster();

    // Custom squad editor.
    void OpenCustomEditor(bool gamepad);
    void CloseCustomEditor();
    void ToggleCustomMech(int option, bool remove);
    // Acts on the editor's click: the clicked button of the class page and the clicked pick slot
    // (-1 for none); the right button removes.
    void CustomEditorClick(int pageButton, int slot, bool rightButton);
    void EditorMouseButton(int action, int button);
    // A button press or release handed to an editor button; true on the release (left or right)
    // over the button that was pressed with that mouse button.
    static bool FeedEditorButton(Button& b, int action, int button);
    template <class List>
    static int FeedEditorButtons(List& buttons, int action, int button);
    void SelectFirstOptionOfClass();
    void DrawCustomEditor();
    void DrawEditorOptions(const Rect2D& box);
    void DrawEditorClassTabs(const Rect2D& box);
    void DrawEditorPicks(const Rect2D& box);
    void DrawEditorConfirm();
    void DrawEditorGamepadHints();
    void DrawEditorOptionCards();

    // Renaming.
    void CommitRename();
    void TakeOnScreenRenameResult();
    void TakePhoneRenameResult();

    // Scene and launch.
    // The sky, the bays' lights and the launch's stages, a frame on.
    void StepScene();
    void DrawScene();
    // The parts of `outer` outside `hole` (clipped to `outer`), as at most four rectangles that do
    // not overlap: above, below, left and right of it. The kept picture of the scene is copied
    // only there; the sky's band is drawn afresh in the hole.
    static std::vector<Rect2D> PartsAround(const Rect2D& outer, const Rect2D& hole);
    void BeginLaunch();
    void ResetLaunch();

    // Panels.
    void DrawButtons();
    int GetPilotPanelX() const;
    void DrawPilotPanel();
    void DrawSquadPanel();
    void DrawSquadButtons(int px, int wy, int h, bool focused, bool hasMechs);
    int ClassNameHeight() const;
    int PickClassNameFont(int rowW) const;
    void DrawMechRow(int i, Point at, int rowW, bool focused, int nameStyle, int classFont,
                     std::set<std::string>& passives, Skill*& hoveredSkill);
    int DrawRowWeapons(int i, Point at, std::set<std::string>& passives, Skill*& hoveredSkill);
    void DrawRowStats(int i, const Rect2D& r, Point at, int classFont);
    void DrawRowEditHint(const Rect2D& r);
    void DrawRowEditButtons(int i, const Rect2D& r);
    void DrawSquadWeaponTooltip(Skill& skill);
    void DrawSquadGamepadHints(int x, int y, bool focused);
    void DrawHoverTooltip();

    bool IsMechItemFocused() const { return gamepadItem >= 4 && gamepadItem <= 6; }
    bool IsPilotColumnFocused() const;
    bool IsSquadColumnFocused() const;
    // A window of the hangar's own (or the custom squad editor) stands over its panels and works
    // the controller: the panels' hint rows and the Back and Start bar give way to that window's.
    bool PadHintsCovered() const;
    std::vector<std::shared_ptr<Pilot>> GetPilots() const { return pilots; }
    // Every unit the hangar made that still exists (tests, benchmark).
    int CountOwnUnits() const;

    std::vector<Squad> squads;
    std::vector<std::shared_ptr<Pilot>> pilots;
    AnimTracker openTimer{0.35f, false, false};
    bool open = false;
    Squad currentSquad;
    int squadIndex = 0;
    TamselButton startButton{"hangar_start"};
    TamselButton backButton{"hangar_back"};
    TamselButton squadButton{"hangar_squad"};
    TamselButton pilotsButton{"hangar_pilots"};
    TamselButton randomPilotButton{"hangar_random_pilot"};
    std::vector<TamselButton> mechColumns;
    LayoutBox selectBox{"hangar_select"};
    bool launchRequest = false;
    SquadAchievementPanel achievements{1};
    float interfaceOpacity = 1.0f;
    std::string hangarImage;
    float skyOffset = 0.0f;
    // The still part of the scene (the black around the picture and the hangar's picture) as one
    // picture of the screen: what moves (the sky behind the window, the bays' lights, the mechs)
    // is drawn over it, only where it can show.
    LayerCache backdropLayer;
    // The squad panel's inside (its fill, rows, buttons and achievements) while it stands still.
    LayerCache squadLayer;
    AnimTracker sceneTimer{1.0f, false, true};
    std::vector<Animation> dropAnims;
    int launchStage = -2;
    std::vector<AnimTracker> dropTimers;
    AnimTracker stageTimer{1.0f, false, false};
    SoundRuntime::EventInstance startSound;
    TamselButton balancedRerollButton{"hangar_reroll_small"};
    TamselButton chaosRerollButton{"hangar_reroll_chaos"};
    TamselButton recustomButton{"hangar_recustom"};
    std::vector<TamselButton> colourButtons;
    std::vector<Animation> colourPatches;
    std::vector<TamselButton> nameFields;
    TamselButton pilotNameField{"hangar_color"};
    int renameTarget = -1;
    TextBox textBox{14};
    std::vector<Button> weaponBoxes;
    TamselButton movePilotButton{"hangar_travelmech"};
    int pilotSlot = 0;
    std::vector<Button> movementButtons;
    std::vector<Button> classButtons;
    std::vector<Button> flyingButtons;
    std::vector<Button> healthButtons;
    std::vector<CustomMechOption> mechOptions;
    bool editorOpen = false;
    std::vector<CustomClassGroup> classGroups;
    std::vector<TamselButton> classHeaderButtons;
    int selectedClass = 0;
    TamselButton editorConfirmButton{"victory_done"};
    std::vector<int> customPicks;
    std::vector<int> appliedCustomPicks;
    SquadList squadList;
    PilotScreen pilotList;
    int gamepadColumn = 0;
    int gamepadItem = 7;
    int gamepadOption = -1;
    bool leftShoulderHeld = false;
    AnimTracker pilotMoveTimer{0.5f, false, false};
    OnScreenRename onScreenKeyboard;
    PhoneRename touchRename;
    std::vector<Button> editorSlotButtons;
    Rect2D editorArea = Rect2D(-1, -1, 0, 0);
    // The last press in the editor was outside its click area; its release there closes it.
    bool editorPressOutside = false;
    Rect2D hoverBlockArea;
    Rect2D pilotNameArea;
    int namesLanguage = 0;
    AdvancedOptions advancedOptions;
    // The names the player gave mechs, by squad, place in the squad and unit type, kept for the
    // program's run: choosing the squad again, or opening the hangar again, shows them.
    std::map<std::string, std::string> givenMechNames;
    void RememberMechName(const Pawn* mech);
    std::string GivenMechName(int squad, size_t slot, const std::string& type) const;

private:
    // Units made by the hangar, by reference, so that units the run deleted meanwhile are never
    // touched again: the squads' mechs and the catalogue's previews.
    void DeleteUnits(std::vector<PawnRef>& refs);
    void DeleteSquadUnits(Squad& squad);
    void SeatPilots();
    void StopStartSound();

    std::vector<PawnRef> squadUnits;
    std::vector<PawnRef> previewUnits;
    int tooltipWeapon = -1;
    Point tooltipWeaponAt;
    bool duplicateHovered = false;
};
