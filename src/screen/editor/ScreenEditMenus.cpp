// What the step editor does with the answers of its menus.
#include "screen/editor/ScreenEdit.h"

#include "core/PrefsManager.h"
#include "core/StringUtil.h"
#include "course/Course.h"
#include "rules/GameManager.h"
#include "rules/GameState.h"
#include "screen/GameSoundManager.h"
#include "screen/ScreenManager.h"
#include "screen/ScreenPrompt.h"
#include "screen/editor/ChartEditing.h"
#include "screen/editor/EditorSession.h"
#include "song/ChartTags.h"
#include "song/Song.h"
#include "song/SongManager.h"
#include "song/Steps.h"
#include "song/StepsUtil.h"
#include "theme/ThemeManager.h"

namespace
{
void Refuse(const CStdStr& sReason)
{
    SCREENMAN->PlayInvalidSound();
    SCREENMAN->SystemMessage(sReason);
}

void RefuseAttack()
{
    Refuse(FormatString("A chart can hold only %u different attacks.", MAX_NOTE_ATTACKS));
}

// Tells why a change to the chart was turned down. NONE returns silently, so callers can pass in
// the result of a change without testing it first.
void RefuseChange(ChartEditing::Refusal refusal)
{
    using ChartEditing::Refusal;
    switch (refusal)
    {
    case Refusal::NONE: return;
    case Refusal::NOTES_PAST_END:
    case Refusal::TIMING_PAST_END:
        return Refuse(FormatString("Not changed: a chart ends at beat %.0f, and this would move %s past it.",
                                   MAX_CHART_BEAT,
                                   refusal == Refusal::NOTES_PAST_END ? "notes" : "tempo changes or stops"));
    case Refusal::TEMPO:
        return Refuse(FormatString("Not changed: a tempo must lie between %g and %g BPM.", ChartTags::TEMPOS.fLowest,
                                   ChartTags::TEMPOS.fHighest));
    case Refusal::STOP:
        return Refuse(
            FormatString("Not changed: a stop can last no longer than %g seconds.", ChartTags::STOP_SECONDS.fHighest));
    }
}

void AskForText(const CStdStr& sWhat, const CStdStr& sOldText, std::function<void(const CStdStr&)> OnOK)
{
    // MSG_None, because the text is handed to OnOK and not announced by a message.
    SCREENMAN->TextEntry(MSG_None, "Edit " + sWhat + ".\nPress Enter to confirm,\nEscape to cancel.", sOldText,
                         std::move(OnOK));
}
} // namespace

void ScreenEdit::OpenMenu(Menu menu, ScreenMessage msgOnOK)
{
    // The menu is kept because the answer that arrives later holds only rows and choices, which
    // HandleMenuMessage reads against it. It is stored before it is shown, so the two can't
    // differ.
    m_LastMenu = std::move(menu);
    SCREENMAN->MiniMenu(*m_LastMenu, msgOnOK);
}

// Acts on the answer of whatever was opened last: a menu, a prompt or a pushed options screen. The
// message tells which one it was.
void ScreenEdit::HandleMenuMessage(ScreenMessage message)
{
    if (!m_LastMenu)
        return;

    // Read for each message, though prompts and options screens don't use it. For those,
    // m_LastMenu is still the menu that was opened before them.
    const MenuAnswer answer(*m_LastMenu);
    // The choice in the row on which the menu was confirmed.
    const int iChoice = answer.aiChoices[answer.iRow];
    switch (message)
    {
    // The row number itself becomes the choice, so the menu's rows must stay in the order of the
    // enum. The same goes for the area menu.
    case MSG_EditMainMenu: return HandleMainMenuChoice(static_cast<MainMenuChoice>(answer.iRow));
    case MSG_EditAreaMenu: return HandleAreaMenuChoice(static_cast<AreaMenuChoice>(answer.iRow), iChoice);
    case MSG_EditStepsStatistics: return HandleStepsStatisticsChoice(answer);
    case MSG_EditSongInfo: return HandleEditSongInfoChoice(answer);
    case MSG_EditBGChange: return HandleBGChangeChoice(answer);
    case MSG_EditBackFromOptions: GAMESTATE->StoreSelectedOptions(); return SOUND->StopMusic();
    case MSG_EditInsertAttack:
        // First half of adding an attack. The length is kept and the player's options are stored,
        // because the options screen is about to be used to pick the attack's modifiers.
        // InsertAttack reads them and puts the stored options back.
        m_fAttackSeconds = StringToFloat(answer.GetText(0));
        GAMESTATE->StoreSelectedOptions();
        return SCREENMAN->PushScreen("ScreenPlayerOptions", MSG_EditInsertAttackModifiers);
    case MSG_EditInsertAttackModifiers: return InsertAttack();
    case MSG_EditPreferences:
        PREFSMAN->m_bShowBGChangesPlay = iChoice != 0;
        if (!PREFSMAN->SaveGlobalPrefsToDisk())
            SCREENMAN->ReportFailedSave("the options");
        return;
    case MSG_EditCourseDisplay:
        // Choice 0 means no course, so choice 3 is the course at index 2. The list is built again
        // here and must come out in the order in which the menu showed it.
        m_pAttacksFromCourse = iChoice == 0 ? nullptr : GetCoursesWithSong()[iChoice - 1];
        return;
    case MSG_EditReloadPrompt:
        if (ScreenPrompt::s_LastAnswer == ANSWER_YES)
            Reload();
        return;
    case MSG_EditExitPrompt:
        if (ScreenPrompt::s_LastAnswer == ANSWER_YES)
            m_Out.StartTransitioning(MSG_GoToNextScreen);
        return;
    }
}

void ScreenEdit::HandleMainMenuChoice(MainMenuChoice row)
{
    const float fBeat = GAMESTATE->m_fSongBeat;
    switch (row)
    {
    case MAIN_STATISTICS:
        return OpenMenu(EditorPopUps::MakeStatistics(*m_pSong, *m_pSteps, Notes()), MSG_EditStepsStatistics);
    case MAIN_PLAY_WHOLE_SONG:
    case MAIN_PLAY_TO_END:
        // Replaces the marked selection, and it stays replaced after playing. It also meets the
        // demand of StartPlaying for a selection that is set.
        m_Selection = {row == MAIN_PLAY_WHOLE_SONG ? 0 : fBeat, Notes().GetLastBeat()};
        return StartPlaying();
    case MAIN_SAVE: return Save();
    case MAIN_RELOAD:
        return SCREENMAN->Prompt(MSG_EditReloadPrompt,
                                 "Do you want to reload from disk?\n\nThis will destroy all changes.", PROMPT_YES_NO);
    case MAIN_PLAYER_OPTIONS: return SCREENMAN->PushScreen("ScreenPlayerOptions", MSG_EditBackFromOptions);
    case MAIN_SONG_OPTIONS: return SCREENMAN->PushScreen("ScreenSongOptions", MSG_EditBackFromOptions);
    case MAIN_SONG_INFO: return OpenMenu(EditorPopUps::MakeSongInfo(*m_pSong), MSG_EditSongInfo);
    case MAIN_BG_CHANGE: return OpenMenu(EditorPopUps::MakeBackgroundChange(*m_pSong, fBeat), MSG_EditBGChange);
    case MAIN_PLAY_PREVIEW: return PlayPreviewMusic();
    case MAIN_PREFERENCES:
        return OpenMenu(EditorPopUps::MakePreferences(PREFSMAN->m_bShowBGChangesPlay), MSG_EditPreferences);
    case MAIN_EXIT: return Exit();
    }
}

void ScreenEdit::HandleAreaMenuChoice(AreaMenuChoice row, int iChoice)
{
    TimingData& timing = m_pSong->m_Timing;
    const float fBeat = GAMESTATE->m_fSongBeat;
    switch (row)
    {
    // The copy has to come first, since clearing empties the rows it reads.
    case AREA_CUT: HandleAreaMenuChoice(AREA_COPY); return HandleAreaMenuChoice(AREA_CLEAR);
    case AREA_COPY: m_Clipboard = ChartEditing::Copy(Notes(), m_Selection); return;
    case AREA_PASTE_AT_BEAT: return Paste(fBeat);
    case AREA_PASTE_AT_MARKER: return Paste(m_Selection.fBegin);
    case AREA_CLEAR: return Notes().ClearRange(m_Selection.GetFirstRow(), m_Selection.GetLastRow());
    case AREA_QUANTIZE:
    case AREA_TURN:
    case AREA_TRANSFORM:
    case AREA_ALTER:
        // These can leave notes beyond the end of a chart, so they work on a copy that EditNotes
        // checks before keeping it.
        EditNotes([&](NoteData& notes) { EditorPopUps::ApplyToArea(row, iChoice, notes, m_Selection, *m_pSteps); });
        return;
    case AREA_TEMPO:
        return RefuseChange(
            ChartEditing::ScaleTempo(*m_pSong, m_pSteps, Notes(), m_Selection, EditorPopUps::GetTempoFactor(iChoice)));
    case AREA_PLAY: return StartPlaying();
    case AREA_RECORD: return StartRecording();
    // Inserting a beat pushes the later notes down, possibly past the end of the chart, so it is
    // checked.
    case AREA_INSERT_BEAT: EditNotes([&](NoteData& notes) { NoteDataUtil::ShiftRows(notes, fBeat, +1); }); return;
    // Deleting a beat only pulls notes up, so it can't pass the end and works on the notes
    // directly.
    case AREA_DELETE_BEAT: return NoteDataUtil::ShiftRows(Notes(), fBeat, -1);
    case AREA_SHIFT_TIMING_DOWN: return RefuseChange(ChartEditing::ShiftTiming(timing, fBeat, +1));
    case AREA_SHIFT_TIMING_UP: return RefuseChange(ChartEditing::ShiftTiming(timing, fBeat, -1));
    case AREA_BEATS_TO_PAUSE: return RefuseChange(ChartEditing::ConvertBeatsToPause(timing, Notes(), m_Selection));
    case AREA_PAUSE_TO_BEATS: return RefuseChange(ChartEditing::ConvertPauseToBeats(timing, Notes(), fBeat));
    }
}

void ScreenEdit::HandleStepsStatisticsChoice(const MenuAnswer& answer)
{
    // Difficulty and meter are taken over whichever row was confirmed. Only the description needs
    // a further question.
    m_pSteps->SetDifficulty(static_cast<Difficulty>(answer.aiChoices[STATISTICS_DIFFICULTY]));
    m_pSteps->SetMeter(StringToInt(answer.GetText(STATISTICS_METER)));
    if (answer.iRow != STATISTICS_DESCRIPTION)
        return;

    AskForText("notes description", m_pSteps->GetDescription(),
               [this](CStdStr sText)
               {
                   // The file keeps no blanks at the ends, so neither does the chart.
                   TrimChars(sText);
                   // A refused text returns before the chart is touched, so the old description
                   // stays.
                   if (!ChartEditing::CanStoreDescription(sText))
                       return Refuse(FormatString("Not changed: a description has at most %zu characters, none of : ; "
                                                  "or //, and doesn't begin with #",
                                                  Steps::MAX_DESCRIPTION_LENGTH));
                   m_pSteps->SetDescription(sText);
               });
}

void ScreenEdit::HandleEditSongInfoChoice(const MenuAnswer& answer)
{
    const EditorPopUps::SongInfoField& field = EditorPopUps::GetSongInfoField(answer.iRow);
    // A field's pText is a pointer to a member of Song: it reads the old text here and writes the
    // new one later. The lambda runs after this method has returned, so it keeps its own copy of
    // the pointer.
    AskForText(ToLowerCopy(field.szName), m_pSong->*field.pText,
               [this, pText = field.pText](const CStdStr& sText)
               {
                   if (!ChartEditing::CanStoreSongText(sText))
                       return Refuse("Not changed: a song's texts can't hold ; or //");
                   m_pSong->*pText = sText;
               });
}

void ScreenEdit::HandleBGChangeChoice(const MenuAnswer& answer)
{
    const BackgroundChange change = EditorPopUps::ReadBackgroundChange(answer, *m_pSong, GAMESTATE->m_fSongBeat);
    // Checked before the song is changed, so a refused background leaves the one at this beat as
    // it was.
    if (!ChartEditing::CanStoreBackgroundName(change.m_sBGName))
        return Refuse("Not changed: a background's name can't hold : ; = or a comma");
    ChartEditing::SetBackgroundChange(*m_pSong, change);
}

// Runs an edit on a copy of the notes and keeps the result only if it fits in a chart. If it
// doesn't, the player is told, the notes stay as they were and false is returned. Any edit that
// can move notes down should go through here.
bool ScreenEdit::EditNotes(const std::function<void(NoteData&)>& edit)
{
    NoteData notes = Notes();
    edit(notes);
    if (!ChartEditing::FitsInChart(notes))
    {
        RefuseChange(ChartEditing::Refusal::NOTES_PAST_END);
        return false;
    }
    Notes() = std::move(notes);
    return true;
}

void ScreenEdit::Paste(float fBeat)
{
    bool bAttacksFit = true;
    // Only one refusal is shown. If notes would pass the end, EditNotes has told the player and
    // nothing was pasted. If only the attacks did not all fit, the paste is kept and the limit on
    // attacks is explained.
    if (EditNotes([&](NoteData& notes) { bAttacksFit = ChartEditing::Paste(notes, m_Clipboard, fBeat); }) &&
        !bAttacksFit)
        RefuseAttack();
}

// Second half of adding an attack, run when the options screen closes. The player options hold the
// chosen modifiers at this point, and the length and track were kept from the steps before.
void ScreenEdit::InsertAttack()
{
    Attack attack;
    attack.fSecsRemaining = m_fAttackSeconds;
    attack.sModifiers = GAMESTATE->m_PlayerOptions[PLAYER_1].GetString();
    if (attack.sModifiers.empty())
        Refuse("An attack needs at least one modifier.");
    else if (!Notes().SetTapAttackNote(m_iAttackTrack, BeatToNoteRow(GAMESTATE->m_fSongBeat), attack))
        RefuseAttack();
    // Runs after a refusal as well. Without it, the attack's modifiers would stay on as the
    // player's own options.
    GAMESTATE->RestoreSelectedOptions();
    SOUND->StopMusic();
}

// Lists the courses that name this song outright. The list is made anew for each call, as
// RevertSong replaces all courses and would leave kept pointers dangling.
std::vector<Course*> ScreenEdit::GetCoursesWithSong() const
{
    std::vector<Course*> vpCourses;
    SONGMAN->GetAllCourses(vpCourses, false);
    std::erase_if(vpCourses, [&](const Course* pCourse) { return !pCourse->FindFixedSong(m_pSong); });
    return vpCourses;
}

void ScreenEdit::EditSteps(Steps* pSteps)
{
    // Both pointers are set together: the editor works with m_pSteps, while RevertSong takes the
    // chart back from GAMESTATE.
    GAMESTATE->m_pCurSteps[PLAYER_1] = m_pSteps = pSteps;
    // Overwrites the notes being edited, so a caller that wants to keep them must store them
    // first, as SwitchSteps does.
    pSteps->GetNoteData(Notes());
}

void ScreenEdit::SwitchSteps(int iDirection)
{
    // The edited notes live apart from the chart and would be lost when EditSteps loads the next
    // one. If there is no neighbour, the same chart simply stays open.
    ChartEditing::StoreNotes(*m_pSteps, Notes());
    Steps* pNext = ChartEditing::FindNeighbour(*m_pSong, *m_pSteps, iDirection);
    if (!pNext)
        return SCREENMAN->PlayInvalidSound();

    EditSteps(pNext);
    SCREENMAN->SystemMessage(
        FormatString("Switched to %s %s '%s'", GameManager::StepsTypeToThemedString(pNext->m_StepsType).c_str(),
                     DifficultyToString(pNext->GetDifficulty()).c_str(), pNext->GetDescription().c_str()));
    SOUND->PlayOnce(THEME->GetPathS("ScreenEdit switch"));
}

void ScreenEdit::Save()
{
    // Tested before the notes are written into the chart, so a refused save changes nothing.
    if (m_pSteps->WasLoadedFromProfile())
        return Refuse("The save failed: this chart belongs to a profile, not to the song.");

    m_pSteps->SetNoteData(Notes());
    // Only decides which formats the message names.
    const bool bFitsDWI = m_pSteps->m_StepsType != STEPS_TYPE_LIGHTS_CABINET;
    if (!EditorSession::SaveSong(*m_pSong, bFitsDWI ? "Saved as QN and DWI." : "Saved as QN."))
        return;
    SOUND->PlayOnce(THEME->GetPathS("ScreenEdit save"));
    // Reached only after a save that worked. After a failed one the old snapshot stays, so the
    // changes still count as unsaved.
    RememberSavedState();
}

void ScreenEdit::RememberSavedState()
{
    // Takes a snapshot of song, chart and edited notes, which HasUnsavedChanges compares with
    // their present state. It replaces the one from the last save or load.
    m_Saved.emplace(*m_pSong, *m_pSteps, GetNotes());
}

// A recording counts as a change from its start, because the take lies in m_NoteFieldRecord until
// playback stops and a snapshot of the edited notes would not show it. The test for a chart comes
// first, since the snapshot dereferences it.
bool ScreenEdit::HasUnsavedChanges() const
{
    // Without a chart the song has been read again already.
    return m_pSteps && (m_EditMode == MODE_RECORDING || m_Saved != SongSnapshot(*m_pSong, *m_pSteps, GetNotes()));
}

// Leaving reads the song again, so work that was not saved is asked about first.
void ScreenEdit::Exit()
{
    if (!HasUnsavedChanges())
        return m_Out.StartTransitioning(MSG_GoToNextScreen);
    SCREENMAN->Prompt(MSG_EditExitPrompt, "Leave without saving?\n\nThe changes since the last save will be lost.",
                      PROMPT_YES_NO);
}

// The song's charts and all courses are made anew. The current chart may be gone, after a change of its difficulty.
void ScreenEdit::RevertSong()
{
    // The course is about to be destroyed with the others, so the pointer is dropped first.
    m_pAttacksFromCourse = nullptr;
    SONGMAN->RevertFromDisk(m_pSong, true);
    // The old pointer may be dangling after the reload, so the chart is taken from GAMESTATE. It
    // can be null, and callers have to test it before use.
    m_pSteps = GAMESTATE->m_pCurSteps[PLAYER_1];
}

void ScreenEdit::LeaveWithSavedSong()
{
    RevertSong();
    // A null chart marks the song as reverted: HasUnsavedChanges then returns false, and
    // BeforeReplaced won't read the song from disk a second time.
    m_pSteps = nullptr;
}

void ScreenEdit::BeforeReplaced()
{
    if (HasUnsavedChanges())
        LeaveWithSavedSong();
}

void ScreenEdit::Reload()
{
    // Read before the reload, after which the old chart may no longer exist.
    const StepsType st = m_pSteps->m_StepsType;
    RevertSong();
    // The chart is still there, so editing goes on with its saved notes. A chart that is only
    // generated counts as not found.
    if (m_pSteps && !m_pSteps->IsAutogen())
    {
        EditSteps(m_pSteps);
        RememberSavedState();
        return SCREENMAN->SystemMessage("Reloaded from disk.");
    }

    // Falls back to another chart of the same type. If there is none, nothing is left to edit and
    // the menu opens. m_pSteps is null by then, so the change of screen finds no unsaved work.
    m_pSteps = m_pSong->GetStepsByDifficulty(st, DIFFICULTY_INVALID, false);
    if (!m_pSteps)
        return SCREENMAN->SetNewScreen("ScreenEditMenu");
    EditSteps(m_pSteps);
    // The new chart has just been read from disk, so its state is the saved one. Without this, the
    // snapshot of the old chart would make it look changed.
    RememberSavedState();
    SCREENMAN->SystemMessage(
        FormatString("old steps not found; changed to %s.", DifficultyToString(m_pSteps->GetDifficulty()).c_str()));
}
