#include "screen/editor/SongSnapshot.h"

#include "notes/NoteData.h"
#include "notes/NoteDataUtil.h"
#include "screen/editor/EditorPopUps.h"
#include "song/NotesWriterQN.h"
#include "song/Song.h"
#include "song/Steps.h"

bool SongSnapshot::HasGeneratedNotes(const Steps& steps, const Chart& chart)
{
    NoteData generated;
    steps.GetNoteData(generated);
    CStdStr sNotes, sAttacks;
    NoteDataUtil::GetQNNoteDataString(generated, sNotes, sAttacks);
    return sNotes == chart.sNotes && sAttacks == chart.sAttacks;
}

SongSnapshot::SongSnapshot(const Song& song, const Steps& edited, const NoteData& editedNotes)
    : m_BPMSegments(song.m_Timing.m_BPMSegments), m_StopSegments(song.m_Timing.m_StopSegments),
      m_fBeat0OffsetSeconds(song.m_Timing.m_fBeat0OffsetInSeconds),
      m_fSampleStartSeconds(song.m_fMusicSampleStartSeconds), m_fSampleLengthSeconds(song.m_fMusicSampleLengthSeconds),
      m_BackgroundChanges(song.m_BackgroundChanges)
{
    for (const EditorPopUps::SongInfoField& field : EditorPopUps::GetSongInfoFields())
        m_asTexts.push_back(song.*field.pText);
    for (const Steps* pSteps : song.GetAllSteps())
    {
        Chart chart{pSteps->m_StepsType, pSteps->GetDifficulty(), pSteps->GetMeter(), pSteps->GetDescription(), {}, {}};
        if (pSteps == &edited)
            NoteDataUtil::GetQNNoteDataString(editedNotes, chart.sNotes, chart.sAttacks);
        // A generated chart follows its parent, and is written only once it has notes of its own.
        if (pSteps->IsAutogen() && (pSteps != &edited || HasGeneratedNotes(*pSteps, chart)))
            continue;

        if (pSteps != &edited)
            pSteps->GetQNNoteData(chart.sNotes, chart.sAttacks);
        // A chart's text as read from its file and as written from its notes may differ in layout alone.
        chart.sNotes = NotesWriterQN::GetNoteTextAsRead(chart.sNotes);
        m_Charts.push_back(std::move(chart));
    }
}
