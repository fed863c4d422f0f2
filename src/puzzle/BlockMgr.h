// The puzzle board of the game scene: slots, pieces, the deal, links and fixed pieces, the move count,
// and the fields the reveal, the clear, the hint and the rank game work on.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "data/IngData.h"
#include "data/SInt.h"
#include "data/Types.h"
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "puzzle/BoardLayout.h"
#include "puzzle/BoardSound.h"
#include "rules/BoardState.h"
#include "rules/RankRun.h"

namespace engine {
class Camera;
class SpriteRenderer;
class Texture;
}  // namespace engine

class BlockCtrl;
class LineCtrl;
class SlotCtrl;
struct ObjectTemplate;

class BlockMgr : public engine::Component {
public:
    static BlockMgr* instance;
    // The highest progress an unsolved board records: 1 is kept for a cleared one.
    static constexpr float kUnsolvedProgressCap = 0.99f;

    // --- Board model --------------------------------------------------------------------------
    int blockCount = 0;
    int divCount = 0;
    float width = 0, height = 0;  // one cell in picture pixels, cut to three decimals
    float screenRatio = 1, adjustX = 1, adjustY = 1;
    engine::Vec3 parentsPos;      // y: the board's lower edge in world units
    float minPosX = 0, minPosY = 0, maxPosX = 0, maxPosY = 0;

    std::vector<BlockCtrl*> _block;  // home-index order
    std::vector<SlotCtrl*> _slot;    // cell-index order
    std::vector<LineCtrl*> _line_horizontal;
    std::vector<LineCtrl*> _line_vertical;
    IngBlockList _ingBlock;          // one entry per piece, shared with the unfinished-puzzle record
    int stageNum = 0;
    std::shared_ptr<IngStageInfo> ingStageInfo;  // the record this board keeps up to date, or none
    bool isReady = false;
    bool isClear = false;
    uint64_t dealSeed = 0;  // the seed of the last deal (board::DealFromSeed)
    SInt moveCount;
    BlockShape blockShape = BlockShape::Squre;

    // Set by the scene builder.
    engine::SpriteRenderer* previewSr = nullptr;
    engine::Camera* mainCam = nullptr;
    engine::Object* pictureFrameRt = nullptr;  // interface rectangle drawn around the board
    engine::Object* slotParent = nullptr;
    engine::Object* blockParent = nullptr;
    engine::Object* lineParent = nullptr;
    const ObjectTemplate* slotTemplate = nullptr;
    const ObjectTemplate* blockTemplate = nullptr;  // the square piece
    const ObjectTemplate* lineTemplate = nullptr;

    // The texture of the picture on the board (kept while pieces show parts of it).
    std::shared_ptr<engine::Texture> texture;
    // The stage the texture was loaded for: dealing right after Init reuses it instead of painting it again.
    int textureNum = -1;

    // --- Links and the block sound --------------------------------------------------------------
    bool isNeedFixSound = false;
    bool isNeedLinkSound = false;
    engine::RoutineId blockSoundRoutine = 0;  // the pending block sound, or 0

    // --- The group being moved --------------------------------------------------------------------
    std::vector<BlockCtrl*> _linkedBlocks;
    std::vector<BlockCtrl*> _outSideBlock;  // east, west, south, north

    // --- Rank game -------------------------------------------------------------------------------
    std::vector<int> _clearRandomStage;
    int rankGamePuzzleCountIdx = 0;
    float remainRankGameTime = 0;
    // Seconds into the rank game on its own clock (which stands still while the settings are open).
    double rankClock = 0;
    bool isRankGameRunning = false;
    // The game being played, board by board and drop by drop, for the post of its score.
    rules::RankRun rankRun;
    SInt rankScore;
    int comboCount = 0;
    int clearTime = 0;
    engine::RoutineId clearTimerRoutine = 0;  // the running clear timer, or 0

    // --- Lifecycle ---------------------------------------------------------------------------------
    static bool IsRankMode();
    void Awake() override;
    void OnDestroy() override;

    // --- Board set-up ------------------------------------------------------------------------------
    // Parks the previous board and lays out a new one of blockCount pieces, showing the picture whole.
    void Init(int blockCount);
    // Makes slots and pieces, deals them (or restores the resumed puzzle) and starts the reveal.
    void SetBlocks();
    SlotCtrl* GetSlotByLocation(int x, int y) const;
    // Every piece, the last first, stores itself in the slot of its current cell.
    void SetSlot();
    // Asks for a deferred save of the unfinished puzzles.
    void SaveIng();
    void SetIngStageInfo(bool isNew);

    // Writing redraws the score board and reaches the unfinished-puzzle record.
    int MoveCount() const;
    void SetMoveCount(int v);

    // --- Links -------------------------------------------------------------------------------------
    void InitLink();
    // Recomputes links, groups, fixed pieces and border lines, writes progress and detects the clear.
    void CheckLink();
    void PlayFixSound();
    void PlayLinkSound();
    engine::Routine PlayBlockSound();
    // The scene-free view of the board: piece i's current cell, and the piece in each cell.
    board::Grid CurrentGrid() const;
    // The board as the rules see it: the cells, the links of the last link check and the fixed pieces.
    board::BoardState State() const;

    // --- The group being moved --------------------------------------------------------------------
    void SetLinkedBlocks(BlockCtrl* selectedBlock);
    void SetOutsideBlocks();
    void MoveLinkedBlocks(BlockCtrl* selectedBlock, engine::Vec3 diff);

    // --- Reveal, clear and hint ---------------------------------------------------------------------
    engine::Routine FadeOutPreview();
    // Started by CheckLink when one group holds every piece.
    engine::Routine ClearSequence();
    void ShowHint();
    engine::Routine HintSequence();

    // --- Rank game -----------------------------------------------------------------------------------
    int GetRankGamePuzzleCount();
    int GetRandomStageNum();
    engine::Routine RankGameTimer();
    void AddRankScoreForFix();
    void AddRankScoreForClear();
    void StartClearTimer();
    // Records a drop of the rank game being played (from and to are cells).
    void RecordRankDrop(int fromCell, int toCell);
    engine::Routine ClearTimer();
    float RemainRankGameTime() const;
    void SetRemainRankGameTime(float v);
    int RankScore() const;
    void SetRankScore(int v);

private:
    board::Links links_;  // as of the last CheckLink; none on a board just dealt
    double clearStartClock = 0;  // the rank clock when this board became touchable
    void RecordRankBoard();
    std::shared_ptr<engine::Texture> LoadPicture(int num);
    void LayGridLines(const board::Layout& layout, float screenW, float screenH);
    void Deactivate(engine::Component* c);
};
