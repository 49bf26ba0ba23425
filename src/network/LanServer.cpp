/*
 * Runs a LAN game from one polled update: it accepts connections, takes a message from each client
 * in turn, releases whoever is due and sends the scoreboard. A song goes from the host's pick
 * through everybody's answers to a selection, then through two rounds of start requests to the
 * music, and ends in a shared results message. The flags in each client record how far it has
 * come, and the handlers change them and then check whether the whole group can move on. Since a
 * handler may remove a client, references into the list don't outlive such a call.
 */
#include "network/LanServer.h"

#include "core/CoreTimer.h"
#include "network/LanClient.h"
#include "network/NetPacket.h"

#include <algorithm>

namespace
{
// Between the last start request and the release, so that every game is ready for the start when it comes.
constexpr float RELEASE_PAUSE_SECONDS = 2;
constexpr int FAILED_SOCKET_CALL = -1;
// A crowd that joins at once gets in within a frame or two, and a flood of connections can't stall this game's frame.
constexpr int MOST_ACCEPTS_PER_PASS = 32;

// By NetSelectionStatus.
constexpr const char* SELECTION_STATUS_TEXTS[] = {" left the song selection.", " entered the song selection.",
                                                  " went into options.", " came back from options."};

NetPacket MakeChat(const CStdStr& sText)
{
    NetPacket packet(NET_REPLY_CHAT);
    packet.WriteString(sText);
    return packet;
}

// Writes one field of every ranked player. Argument is deduced apart from Value because a writer
// may take a reference where the field is a plain value, as with the option texts.
template <typename Value, typename Argument>
void WriteColumn(NetPacket& packet, const std::vector<const LanPlayer*>& ranking, void (NetPacket::*Write)(Argument),
                 Value LanPlayer::*pField)
{
    for (const LanPlayer* pPlayer : ranking)
        (packet.*Write)(pPlayer->*pField);
}

// Goes column by column, not player by player: all IDs, then all scores, and so on. With two
// players, the seven result steps give fourteen counts, both players' marvelous counts first. The
// one ranking keeps each player at the same place in every column.
NetPacket MakeResults(const std::vector<const LanPlayer*>& ranking)
{
    NetPacket packet(NET_REPLY_RESULTS);
    packet.WriteByte(ranking.size());
    WriteColumn(packet, ranking, &NetPacket::WriteByte, &LanPlayer::iPlayerID);
    WriteColumn(packet, ranking, &NetPacket::WriteLong, &LanPlayer::iScore);
    WriteColumn(packet, ranking, &NetPacket::WriteByte, &LanPlayer::iGrade);
    WriteColumn(packet, ranking, &NetPacket::WriteByte, &LanPlayer::iDifficulty);
    for (const NetStepCode step : NET_RESULT_STEPS)
        for (const LanPlayer* pPlayer : ranking)
            packet.WriteShort(pPlayer->iStepCounts[step - 1]);
    WriteColumn(packet, ranking, &NetPacket::WriteShort, &LanPlayer::iMaxCombo);
    WriteColumn(packet, ranking, &NetPacket::WriteString, &LanPlayer::sOptions);
    return packet;
}
} // namespace

LanServer::LanServer()
{
    // Makes Accept return at once when nobody is calling, which ServerUpdate relies on.
    m_ListenSocket.m_bBlocking = false;
}

// Defined here because destroying the client pointers needs the complete LanClient, which the
// header only declares.
LanServer::~LanServer() = default;

bool LanServer::ServerStart()
{
    // Stops at the first call that fails, so the text names that step and the later ones aren't
    // tried.
    const char* szError = !m_ListenSocket.Create()         ? "Failed to create socket"
                          : !m_ListenSocket.Bind(NET_PORT) ? "Failed to bind socket"
                          : !m_ListenSocket.Listen()       ? "Failed to make socket listen."
                                                           : nullptr;
    if (szError)
    {
        m_sLastError = szError;
        m_iLastErrorCode = FAILED_SOCKET_CALL;
        // Closes the socket that may have been created before the failure, and leaves the server
        // marked as stopped.
        ServerStop();
        return false;
    }
    m_bStopped = false;
    m_LastScoreboardTime = time(nullptr);
    return true;
}

void LanServer::ServerStop()
{
    // The greeting count isn't reset. It only has to keep rising for the order of the hellos to
    // hold.
    m_Clients.clear();
    m_ReleaseTime.SetZero();
    m_ListenSocket.Close();
    m_bStopped = true;
}

void LanServer::ServerUpdate()
{
    if (m_bStopped)
        return;
    AcceptClients();

    // Whoever moves into a removed client's place has its turn in the next pass.
    NetPacket packet;
    for (size_t i = 0; i < m_Clients.size(); ++i)
    {
        // Not to be used after RemoveClient or ParseData, either of which may have destroyed it.
        LanClient& client = *m_Clients[i];
        if (client.socket.IsError())
            RemoveClient(client);
        else if (packet.ReceiveFrom(client.socket))
            ParseData(packet, i);
        else
            client.socket.Update();
    }

    // Comes after the messages, so a start request or a departure from this pass already counts.
    ReleaseWhenDue();
    // Whole seconds, so there is at most one scoreboard in each. Seconds missed during a long
    // frame aren't made up for.
    if (const time_t now = time(nullptr); now > m_LastScoreboardTime)
    {
        SendScoreboard();
        m_LastScoreboardTime = now;
    }
}

void LanServer::ParseData(NetPacket& packet, size_t iClient)
{
    LanClient& sender = *m_Clients[iClient];
    // An unknown code matches no case, and the message is dropped without an answer.
    switch (packet.ReadByte())
    {
    case NET_CMD_PING: return NetPacket(NET_REPLY_PING_REPLY).SendTo(sender.socket);
    case NET_CMD_HELLO:
    {
        // A repeated hello is answered again but keeps its first number, so a client can't lose or
        // gain its place as host by it.
        if (sender.iGreeting == 0)
            sender.iGreeting = ++m_iGreetings;
        NetPacket hello(NET_REPLY_HELLO);
        hello.WriteByte(NET_PROTOCOL_VERSION);
        hello.WriteString(m_sName);
        return hello.SendTo(sender.socket);
    }
    case NET_CMD_START_REQUEST: sender.ReadStartRequest(packet); return StartIfReady();
    case NET_CMD_SONG_OVER: return HandleSongOver(sender);
    case NET_CMD_SCORE_UPDATE: return sender.ReadScoreUpdate(packet);
    case NET_CMD_STYLE: sender.ReadStyle(packet); return SendUserList();
    case NET_CMD_CHAT: return HandleChat(sender, packet.ReadString());
    case NET_CMD_SONG_SELECT: return HandleSongSelect(sender, packet);
    case NET_CMD_SELECTION_STATUS: return HandleSelectionStatus(sender, packet.ReadByte());
    case NET_CMD_PLAYER_OPTIONS:
        // The message holds one text for each side, in the order of the sides.
        for (LanPlayer& player : sender.players)
            player.sOptions = packet.ReadString();
        return;
    }
}

// The lowest number above 0 wins, so nothing has to be handed over when the host leaves. Among
// clients with greetings 4, 0 and 7, the first is host; once it goes, the third is.
bool LanServer::IsHost(const LanClient& client) const
{
    if (client.iGreeting == 0)
        return false;
    return std::ranges::none_of(m_Clients, [&](const auto& pOther)
                                { return pOther->iGreeting != 0 && pOther->iGreeting < client.iGreeting; });
}

void LanServer::AcceptClients()
{
    for (int i = 0; i < MOST_ACCEPTS_PER_PASS; ++i)
        if (!AcceptClient())
            return;
}

// False when nobody was waiting.
bool LanServer::AcceptClient()
{
    auto pClient = std::make_unique<LanClient>();
    if (!m_ListenSocket.Accept(pClient->socket))
        return false;
    // Counts as a caller served, though it doesn't join the list, so AcceptClients goes on to the
    // next one.
    if (std::ranges::count(m_asBannedAddresses, pClient->socket.GetAddress()))
        return true;
    m_Clients.push_back(std::move(pClient));
    NumberPlayers();
    return true;
}

// The reference is dead after the erase, so nothing below uses it. The numbers must be renewed
// before the user list goes out, because they are places in that list.
void LanServer::RemoveClient(const LanClient& client)
{
    m_Clients.erase(std::ranges::find(m_Clients, &client, &std::unique_ptr<LanClient>::get));
    NumberPlayers();
    SendUserList();

    // It may be the one that the rest are waiting for.
    StartIfReady();
    SendResultsIfAllDone();
}

// Numbers both sides of every client, played or not. With two sides each, the second client has 2
// and 3. Any change to the client list must be followed by this, or scoreboards point at the wrong
// names.
void LanServer::NumberPlayers()
{
    int iNext = 0;
    for (const auto& pClient : m_Clients)
        for (LanPlayer& player : pClient->players)
            player.iPlayerID = iNext++;
}

void LanServer::SendUserList()
{
    const int iPlaces = static_cast<int>(m_Clients.size()) * NUM_PLAYERS;
    NetPacket packet(NET_REPLY_USER_LIST);
    packet.WriteByte(iPlaces); // the most that there can be
    packet.WriteByte(iPlaces);
    // Empty sides are sent too, marked with 0. Leaving them out would shift the places that
    // iPlayerID refers to.
    for (const auto& pClient : m_Clients)
    {
        for (const LanPlayer& player : pClient->players)
        {
            packet.WriteByte(!player.sName.empty());
            packet.WriteString(player.sName);
        }
    }
    SendToAll(packet);
}

// Lines without a leading slash are relayed to all. Commands that anyone may use are tried first,
// then those of the host. The host may expel itself, so the sender isn't touched after a host
// command.
void LanServer::HandleChat(LanClient& sender, const CStdStr& sLine)
{
    if (!sLine.starts_with('/'))
        return SendToAll(MakeChat(sender.GetNames() + ": " + sLine));

    const size_t iBlank = sLine.find(' ');
    // For "/kick Ann Lee" the blank is at 5, which leaves "kick"; the argument is all that
    // follows, "Ann Lee". Without a blank, the whole line is the command and the argument is
    // empty.
    const std::string_view sCommand = std::string_view(sLine).substr(0, iBlank).substr(1);
    if (sCommand == "list")
        MakeChat(ListPlayersInSelection()).SendTo(sender.socket);
    else if (sCommand == "have")
    {
        // Used by ForceStart, and kept until this client's song is over.
        sender.bForcedHasSong = true;
        Announce(sender.GetNames() + " forces has song.");
    }
    else if (IsHost(sender))
        HandleHostCommand(sCommand, iBlank == CStdStr::npos ? "" : sLine.substr(iBlank + 1));
    else
        MakeChat("You do not have permission to use server commands.").SendTo(sender.socket);
}

// A command that isn't known here is ignored without a reply.
void LanServer::HandleHostCommand(const CStdStr& sCommand, const CStdStr& sArgument)
{
    if (sCommand == "force_start")
        ForceStart();
    else if (sCommand == "kick" || sCommand == "ban")
        Expel(sArgument, sCommand == "ban");
}

CStdStr LanServer::ListPlayersInSelection() const
{
    CStdStr sList = "Player List:\n";
    for (const auto& pClient : m_Clients)
        for (const LanPlayer& player : pClient->players)
            if (pClient->bInSelection && !player.sName.empty())
                sList += player.sName + "\n";
    return sList;
}

// The oldest client with that name on either side is taken, and both of its sides go.
void LanServer::Expel(const CStdStr& sName, bool bBan)
{
    const auto it =
        std::ranges::find_if(m_Clients, [&](const auto& pClient)
                             { return std::ranges::count(pClient->players, sName, &LanPlayer::sName) > 0; });
    // A side that nobody plays has an empty name.
    if (sName.empty() || it == m_Clients.end())
        return;

    // Said before the removal, so the expelled client is still among those who are sent it. The
    // address too must be taken while the client exists.
    Announce((bBan ? "Banned " : "Kicked ") + sName + ".");
    if (bBan)
        m_asBannedAddresses.push_back((*it)->socket.GetAddress());
    RemoveClient(**it);
}

void LanServer::Announce(const CStdStr& sText)
{
    SendToAll(MakeChat(m_sName + ": " + sText));
}

void LanServer::SendToAll(const NetPacket& packet)
{
    for (const auto& pClient : m_Clients)
        packet.SendTo(pClient->socket);
}

void LanServer::HandleSelectionStatus(LanClient& sender, int iStatus)
{
    // 1 and 3 put the client in the selection, 0 and 2 take it out. A status above 3 has no text,
    // so only the name is announced.
    sender.bInSelection = iStatus % 2 == 1;
    Announce(sender.GetNames() + (iStatus < std::ssize(SELECTION_STATUS_TEXTS) ? SELECTION_STATUS_TEXTS[iStatus] : ""));
    // Entering afresh means that it gave up the song it was told to play. Coming back from options
    // doesn't, so that case keeps the others waiting.
    if (iStatus == NET_SELECTION_ENTERED)
        StopWaitingFor(sender);
}

// Handles answers about a song as well as picks. Every such message ends in the check below, but
// only one from the host can set off the selection.
void LanServer::HandleSongSelect(LanClient& sender, NetPacket& packet)
{
    switch (packet.ReadByte())
    {
    case NET_SELECT_HAS: sender.bHasSong = true; break;
    case NET_SELECT_LACKS:
        sender.bHasSong = false;
        Announce((sender.bTwoPlayers ? sender.GetNames() : sender.players[PLAYER_1].sName) + " lacks song \"" +
                 m_CurrentSong.sTitle + "\"");
        break;
    case NET_SELECT_PICK:
        if (IsHost(sender))
            ProposeSong(packet);
        else
            MakeChat(m_sName + ": You do not have permission to pick a song.").SendTo(sender.socket);
        break;
    }

    // Clients outside the selection don't hold up the choice.
    const bool bAllHaveIt =
        std::ranges::all_of(m_Clients, [](const auto& pClient) { return !pClient->bInSelection || pClient->bHasSong; });
    if (bAllHaveIt && m_bSongConfirmed && IsHost(sender))
        SelectSong();
}

void LanServer::ProposeSong(NetPacket& packet)
{
    // The braces guarantee that the three reads run from left to right, in the order of the
    // message. Arguments of an ordinary function call would have no such guarantee.
    m_CurrentSong = {packet.ReadString(), packet.ReadString(), packet.ReadString()};
    const NetPacket question = MakeSongRequest(NET_REQUEST_ASK);
    for (const auto& pClient : m_Clients)
        if (pClient->bInSelection)
            question.SendTo(pClient->socket);

    // The first pick of a song announces it, and the same pick again confirms it. Picking another
    // song in between starts over with that one.
    m_bSongConfirmed = m_CurrentSong == m_AnnouncedSong;
    if (m_bSongConfirmed)
        return;
    m_AnnouncedSong = m_CurrentSong;
    const CStdStr& sSubtitle = m_CurrentSong.sSubtitle;
    Announce("Play \"" + m_CurrentSong.sTitle + (sSubtitle.empty() ? "" : " " + sSubtitle) + "\"?");
}

NetPacket LanServer::MakeSongRequest(NetRequestCode code) const
{
    NetPacket packet(NET_REPLY_SONG_REQUEST);
    packet.WriteByte(code);
    // A start request carries no names, as it concerns the song that the client has highlighted.
    if (code != NET_REQUEST_START)
        for (const CStdStr& sText : {m_CurrentSong.sTitle, m_CurrentSong.sArtist, m_CurrentSong.sSubtitle})
            packet.WriteString(sText);
    return packet;
}

void LanServer::SelectSong()
{
    for (const auto& pClient : m_Clients)
    {
        if (!pClient->bInSelection || !pClient->bHasSong)
            continue;
        MakeSongRequest(NET_REQUEST_SELECT).SendTo(pClient->socket);
        // From here on IsReadyToStart waits for this client's start request.
        pClient->bSelected = true;
    }
    // Forgets the announcement, so that the next pick of this song is put to everybody again.
    m_AnnouncedSong = {};
}

// Needs neither a confirmation nor everyone's having the song. Clients known to have it are told
// to select it; those that said "/have" are then told to start what they have highlighted.
void LanServer::ForceStart()
{
    SelectSong();
    for (const auto& pClient : m_Clients)
    {
        if (!pClient->bInSelection || !pClient->bForcedHasSong)
            continue;
        MakeSongRequest(NET_REQUEST_START).SendTo(pClient->socket);
        pClient->bSelected = true;
    }
}

// For a client that backs out between the selection and the music: the others' games stand still while they wait.
void LanServer::StopWaitingFor(LanClient& client)
{
    // Clears the flag and tells whether it was set. Only then could this client have been holding
    // up the others.
    if (std::exchange(client.bSelected, false))
        StartIfReady();
}

bool LanServer::IsReadyToStart() const
{
    // The first condition matters when nobody is selected: the second alone would hold even for an
    // empty list.
    return std::ranges::any_of(m_Clients, &LanClient::bStartRequested) &&
           std::ranges::none_of(m_Clients,
                                [](const auto& pClient) { return pClient->bSelected && !pClient->bStartRequested; });
}

// A release that is already pending keeps its time, so repeated calls can't put it off.
void LanServer::StartIfReady()
{
    // The waiting clients wait a little longer; this game goes on meanwhile.
    if (m_ReleaseTime.IsZero() && IsReadyToStart())
        m_ReleaseTime = CoreTimer().Plus(RELEASE_PAUSE_SECONDS);
}

void LanServer::ReleaseWhenDue()
{
    // SecondsSince is negative as long as the release time lies ahead.
    if (m_ReleaseTime.IsZero() || m_ReleaseTime.SecondsSince() < 0)
        return;
    // Reset even if the release then falls through, or StartIfReady could never set a new time.
    m_ReleaseTime.SetZero();
    // Whoever made it ready may have gone meanwhile.
    if (IsReadyToStart())
        Release();
}

void LanServer::Release()
{
    const NetPacket start(NET_REPLY_START);
    for (const auto& pClient : m_Clients)
    {
        LanClient& client = *pClient;
        if (client.bSelected)
            start.SendTo(client.socket);
        if (client.IsOutsideSelection())
            start.SendTo(client.socket);

        // A client outside the selection is sent the start in any case, but its state changes only
        // if it had asked for one.
        const bool bTakesPart = client.bSelected || (client.IsOutsideSelection() && client.bStartRequested);
        if (!bTakesPart)
            continue;
        client.bStartRequested = false;
        // The first round, for the loaded song, only uses up the request. bSelected stays, so the
        // others wait for this client again before the music. The second round ends that wait and
        // puts it in the game.
        if (client.iStartPosition == NET_START_MUSIC)
        {
            client.bSelected = client.bTimingOffender = client.bHasSong = false;
            client.bInGame = true;
        }
    }
}

// Clients that have finished stay in the ranking until the results are out. Equal scores keep the
// order of joining. The pointers lead into the clients, so they hold only until one is removed.
std::vector<const LanPlayer*> LanServer::GetRanking() const
{
    std::vector<const LanPlayer*> ranking;
    for (const auto& pClient : m_Clients)
        for (const LanPlayer& player : pClient->players)
            if ((pClient->bInGame || pClient->bSongOver) && player.iMeter > 0)
                ranking.push_back(&player);
    std::ranges::stable_sort(ranking, std::greater(), &LanPlayer::iScore);
    return ranking;
}

void LanServer::SendScoreboard()
{
    // Taken once for all three messages, so the same place means the same player in each.
    const std::vector<const LanPlayer*> ranking = GetRanking();
    const auto SendColumn = [&](NetScoreboardColumn column, void (NetPacket::*Write)(int), int LanPlayer::*pField)
    {
        NetPacket packet(NET_REPLY_SCOREBOARD);
        packet.WriteByte(column);
        packet.WriteByte(ranking.size());
        WriteColumn(packet, ranking, Write, pField);
        for (const auto& pClient : m_Clients)
            if (pClient->bInGame)
                packet.SendTo(pClient->socket);
    };
    SendColumn(NET_COLUMN_NAMES, &NetPacket::WriteByte, &LanPlayer::iPlayerID);
    SendColumn(NET_COLUMN_COMBO, &NetPacket::WriteShort, &LanPlayer::iCombo);
    SendColumn(NET_COLUMN_GRADE, &NetPacket::WriteByte, &LanPlayer::iGrade);
}

void LanServer::HandleSongOver(LanClient& sender)
{
    // Must precede the check for results: while bInGame is set, this client would hold them back
    // itself.
    sender.bForcedHasSong = sender.bHasSong = sender.bStartRequested = sender.bInGame = false;
    sender.bSongOver = true;
    SendResultsIfAllDone();
    StopWaitingFor(sender);
}

void LanServer::SendResultsIfAllDone()
{
    // One client still playing delays the results for all. RemoveClient calls this as well, since
    // the last one playing may have left.
    if (std::ranges::any_of(m_Clients, &LanClient::bInGame))
        return;

    // The mark goes into the options text, so it has to be there before the results are built from
    // it.
    for (const auto& pClient : m_Clients)
        if (pClient->bSongOver && pClient->bTimingOffender)
            for (LanPlayer& player : pClient->players)
                player.sOptions.insert(0, "TIMING ");

    // Built before the loop clears bSongOver, which GetRanking needs to find the finished players.
    const NetPacket results = MakeResults(GetRanking());
    for (const auto& pClient : m_Clients)
        if (std::exchange(pClient->bSongOver, false))
            results.SendTo(pClient->socket);
}
