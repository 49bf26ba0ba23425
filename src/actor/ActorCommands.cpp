/*
 * Turns command strings such as "linear,0.5;x,100" into calls on an actor. ParseCommands splits
 * the text into commands and arguments, RunCommands hands each one to the virtual HandleCommand,
 * and that looks the name up in a table of small functions. These read their arguments through
 * CommandArgs, which remembers the highest index asked for, so that a wrong number of arguments
 * can be reported without a count in the table. Argument 0 is the command's name throughout.
 */
#include "actor/ActorCommands.h"

#include "actor/Actor.h"
#include "arch/Dialog/Dialog.h"
#include "core/CoreLog.h"
#include "core/StringUtil.h"

#include <algorithm>

namespace
{
// The text goes through "%s" because it quotes the author's command, in which a percent sign would
// otherwise be read as a format.
void ReportToAuthor(const CStdStr& sMessage)
{
    LOG->Warn("%s", sMessage.c_str());
    Dialog::OK(sMessage);
}

// Table entries for the commands that hand their one argument to one function.
template <void (Actor::*SET)(float)>
void WithFloat(Actor& actor, CommandArgs& args)
{
    (actor.*SET)(args.GetArgFloat(1));
}

// The parameter type in the template also picks the overload: in WithWord, &Actor::SetBlendMode
// means the one that takes a string. Calls through these pointers still reach overrides of virtual
// methods.
template <void (Actor::*SET)(int)>
void WithInt(Actor& actor, CommandArgs& args)
{
    (actor.*SET)(args.GetArgInt(1));
}

template <void (Actor::*SET)(bool)>
void WithBool(Actor& actor, CommandArgs& args)
{
    (actor.*SET)(args.GetArgBool(1));
}

template <void (Actor::*SET)(const CoreColor&)>
void WithColor(Actor& actor, CommandArgs& args)
{
    (actor.*SET)(args.GetArgColor(1));
}

template <void (Actor::*SET)(const CStdStr&)>
void WithWord(Actor& actor, CommandArgs& args)
{
    (actor.*SET)(args.GetArgString(1));
}

template <TweenType TYPE>
void Tween(Actor& actor, CommandArgs& args)
{
    // Only starts the tween; the commands after it in the string set the target. In
    // "linear,1;x,100" the x command writes to the new tween's state.
    actor.BeginTweening(args.GetArgFloat(1), TYPE);
}

template <StretchType TYPE>
void ScaleTo(Actor& actor, CommandArgs& args)
{
    // The arguments are left, top, right and bottom, as whole numbers. Braces evaluate them in
    // that order.
    actor.ScaleTo({args.GetArgInt(1), args.GetArgInt(2), args.GetArgInt(3), args.GetArgInt(4)}, TYPE);
}

void StopTweening(Actor& actor, CommandArgs&)
{
    constexpr float AN_INSTANT = 0.0001f;
    actor.StopTweening();
    // With an empty queue, the setters that follow would change the current state at once. This
    // short tween takes them instead, and the next updates carry them out.
    actor.BeginTweening(AN_INSTANT);
}

void Ignore(Actor&, CommandArgs& args)
{
    // Counts all arguments as read, so that an ignored command is not reported for having too
    // many.
    args.GetRest();
}

// Built on the first call and shared by all actors from then on. Names must be in lower case,
// because RunCommands lowers the whole string before the lookup.
const CommandTable<Actor>& GetActorCommands()
{
    static const CommandTable<Actor> COMMANDS = {
        {"sleep", WithFloat<&Actor::Sleep>},
        {"linear", Tween<TWEEN_LINEAR>},
        {"accelerate", Tween<TWEEN_ACCELERATE>},
        {"decelerate", Tween<TWEEN_DECELERATE>},
        {"bouncebegin", Tween<TWEEN_BOUNCE_BEGIN>},
        {"bounceend", Tween<TWEEN_BOUNCE_END>},
        {"spring", Tween<TWEEN_SPRING>},
        {"stoptweening", StopTweening},
        {"finishtweening", [](Actor& a, CommandArgs&) { a.FinishTweening(); }},
        {"hurrytweening", WithFloat<&Actor::HurryTweening>},

        {"x", WithFloat<&Actor::SetX>},
        {"y", WithFloat<&Actor::SetY>},
        {"z", WithFloat<&Actor::SetZ>},
        {"addx", WithFloat<&Actor::AddX>},
        {"addy", WithFloat<&Actor::AddY>},
        {"addz", WithFloat<&Actor::AddZ>},
        {"zoom", WithFloat<&Actor::SetZoom>},
        {"zoomx", WithFloat<&Actor::SetZoomX>},
        {"zoomy", WithFloat<&Actor::SetZoomY>},
        {"zoomz", WithFloat<&Actor::SetZoomZ>},
        {"zoomtowidth", WithFloat<&Actor::ZoomToWidth>},
        {"zoomtoheight", WithFloat<&Actor::ZoomToHeight>},
        {"stretchto", [](Actor& a, CommandArgs& args) { a.StretchTo(args.GetArgRect(1)); }},
        {"scaletocover", ScaleTo<COVER>},
        {"scaletofit", ScaleTo<FIT_INSIDE>},
        {"rotationx", WithFloat<&Actor::SetRotationX>},
        {"rotationy", WithFloat<&Actor::SetRotationY>},
        {"rotationz", WithFloat<&Actor::SetRotationZ>},
        {"heading", WithFloat<&Actor::AddRotationH>},
        {"pitch", WithFloat<&Actor::AddRotationP>},
        {"roll", WithFloat<&Actor::AddRotationR>},
        {"horizalign", WithWord<&Actor::SetHorizAlign>},
        {"vertalign", WithWord<&Actor::SetVertAlign>},

        {"cropleft", WithFloat<&Actor::SetCropLeft>},
        {"croptop", WithFloat<&Actor::SetCropTop>},
        {"cropright", WithFloat<&Actor::SetCropRight>},
        {"cropbottom", WithFloat<&Actor::SetCropBottom>},
        {"fadeleft", WithFloat<&Actor::SetFadeLeft>},
        {"fadetop", WithFloat<&Actor::SetFadeTop>},
        {"faderight", WithFloat<&Actor::SetFadeRight>},
        {"fadebottom", WithFloat<&Actor::SetFadeBottom>},
        {"fadecolor", WithColor<&Actor::SetFadeColor>},
        {"diffuse", WithColor<&Actor::SetDiffuse>},
        {"diffuseleftedge", WithColor<&Actor::SetDiffuseLeftEdge>},
        {"diffuserightedge", WithColor<&Actor::SetDiffuseRightEdge>},
        {"diffusetopedge", WithColor<&Actor::SetDiffuseTopEdge>},
        {"diffusebottomedge", WithColor<&Actor::SetDiffuseBottomEdge>},
        {"diffusealpha", WithFloat<&Actor::SetDiffuseAlpha>},
        {"diffusecolor", WithColor<&Actor::SetDiffuseColor>},
        {"glow", WithColor<&Actor::SetGlow>},
        {"glowmode", WithWord<&Actor::SetGlowMode>},
        {"shadowlength", WithFloat<&Actor::SetShadowLength>},

        {"diffuseblink", [](Actor& a, CommandArgs&) { a.SetEffectDiffuseBlink(); }},
        {"diffuseshift", [](Actor& a, CommandArgs&) { a.SetEffectDiffuseShift(); }},
        {"glowblink", [](Actor& a, CommandArgs&) { a.SetEffectGlowBlink(); }},
        {"glowshift", [](Actor& a, CommandArgs&) { a.SetEffectGlowShift(); }},
        {"rainbow", [](Actor& a, CommandArgs&) { a.SetEffectRainbow(); }},
        {"wag", [](Actor& a, CommandArgs&) { a.SetEffectWag(); }},
        {"bounce", [](Actor& a, CommandArgs&) { a.SetEffectBounce(); }},
        {"bob", [](Actor& a, CommandArgs&) { a.SetEffectBob(); }},
        {"pulse", [](Actor& a, CommandArgs&) { a.SetEffectPulse(); }},
        {"spin", [](Actor& a, CommandArgs&) { a.SetEffectSpin(); }},
        {"vibrate", [](Actor& a, CommandArgs&) { a.SetEffectVibrate(); }},
        {"stopeffect", [](Actor& a, CommandArgs&) { a.StopEffect(); }},
        {"effectcolor1", WithColor<&Actor::SetEffectColor1>},
        {"effectcolor2", WithColor<&Actor::SetEffectColor2>},
        {"effectperiod", WithFloat<&Actor::SetEffectPeriod>},
        {"effectoffset", WithFloat<&Actor::SetEffectOffset>},
        {"effectdelay", WithFloat<&Actor::SetEffectDelay>},
        {"effectclock", WithWord<&Actor::SetEffectClock>},
        {"effectmagnitude",
         [](Actor& a, CommandArgs& args) {
             // All three numbers are needed, even for a pulse, which uses the first two as its
             // zooms.
             a.SetEffectMagnitude({args.GetArgFloat(1), args.GetArgFloat(2), args.GetArgFloat(3)});
         }},

        {"animate", WithBool<&Actor::EnableAnimation>},
        {"setstate", WithInt<&Actor::SetState>},
        {"texturewrapping", WithBool<&Actor::SetTextureWrapping>},
        {"additiveblend",
         [](Actor& a, CommandArgs& args) { a.SetBlendMode(args.GetArgBool(1) ? BLEND_ADD : BLEND_NORMAL); }},
        {"blend", WithWord<&Actor::SetBlendMode>},
        {"zbuffer", WithBool<&Actor::SetUseZBuffer>},
        {"ztest",
         [](Actor& a, CommandArgs& args) { a.SetZTestMode(args.GetArgBool(1) ? ZTEST_WRITE_ON_PASS : ZTEST_OFF); }},
        {"ztestmode", WithWord<&Actor::SetZTestMode>},
        {"zwrite", WithBool<&Actor::SetZWrite>},
        {"clearzbuffer", WithBool<&Actor::SetClearZBuffer>},
        {"backfacecull",
         [](Actor& a, CommandArgs& args) { a.SetCullMode(args.GetArgBool(1) ? CULL_BACK : CULL_NONE); }},
        {"cullmode", WithWord<&Actor::SetCullMode>},
        {"hidden", WithBool<&Actor::SetHidden>},
        {"hibernate", WithFloat<&Actor::SetHibernate>},
        {"draworder", WithInt<&Actor::SetDrawOrder>},
        {"playcommand", WithWord<&Actor::PlayCommand>},
        {"queuecommand", [](Actor& a, CommandArgs& args) { a.QueueCommand(args.GetRest()); }},

        // For sprites and models. A theme may put any kind of actor in their place.
        {"customtexturerect", Ignore},
        {"texcoordvelocity", Ignore},
        {"scaletoclipped", Ignore},
        {"stretchtexcoords", Ignore},
        {"position", Ignore},
        {"loop", Ignore},
        {"play", Ignore},
        {"pause", Ignore},
        {"rate", Ignore},
    };
    return COMMANDS;
}
} // namespace

// Converts the text to every type once, when it is parsed, so running a command only picks a
// value. Members are initialised in the order of their declaration, so i must be declared before
// b, and c before bIsColor, whose initialiser fills c.
ParsedCommandArg::ParsedCommandArg(const CStdStr& sText)
    : s(sText), f(StringToFloat(sText)), i(StringToInt(sText)), b(i != 0), bIsColor(c.FromString(sText))
{
}

// "x,10;linear,0.5" gives two commands of two arguments each, the first holding "x" and "10".
std::vector<ParsedCommand> ParseCommands(const CStdStr& sCommands)
{
    std::vector<ParsedCommand> commands;
    for (const CStdStr& sCommand : SplitString(sCommands, ";"))
    {
        const std::vector<CStdStr> asTokens = SplitString(sCommand, ",", false);
        commands.emplace_back(asTokens.begin(), asTokens.end());
    }
    return commands;
}

// Joins the texts as they were parsed, not the converted numbers, so a report shows what the
// command really said.
CStdStr GetCommandString(const ParsedCommand& command)
{
    std::vector<CStdStr> asTokens;
    for (const ParsedCommandArg& arg : command)
        asTokens.push_back(arg.s);
    return JoinStrings(",", asTokens);
}

const ParsedCommandArg& CommandArgs::GetArg(size_t iIndex)
{
    static const ParsedCommandArg MISSING;
    // Noted even when the argument is missing, which is how CheckArgCount finds out that there
    // were too few.
    m_iHighestRead = std::max(m_iHighestRead, iIndex);
    // A missing argument reads as a default one, so a command that is too short still runs and is
    // reported by the count.
    return iIndex < m_Command.size() ? m_Command[iIndex] : MISSING;
}

CoreColor CommandArgs::GetArgColor(size_t iIndex)
{
    // A colour is either one argument in colour notation or four numbers. The first form reads one
    // index and the second four, so the expected count fits the form that was used.
    if (const ParsedCommandArg& arg = GetArg(iIndex); arg.bIsColor)
        return arg.c;
    return {GetArgFloat(iIndex), GetArgFloat(iIndex + 1), GetArgFloat(iIndex + 2), GetArgFloat(iIndex + 3)};
}

RectF CommandArgs::GetArgRect(size_t iIndex)
{
    // Left, top, right and bottom, from four arguments in a row.
    return {GetArgFloat(iIndex), GetArgFloat(iIndex + 1), GetArgFloat(iIndex + 2), GetArgFloat(iIndex + 3)};
}

// Strips the name: "queuecommand,x,10" leaves "x,10", a command of its own. The command must hold
// at least its name. When it holds nothing more, the result is empty, and an actor that queues it
// just gets a tween of no length.
ParsedCommand CommandArgs::GetRest()
{
    m_iHighestRead = m_Command.size() - 1;
    return {m_Command.begin() + 1, m_Command.end()};
}

void CommandArgs::CheckArgCount() const
{
    // Both figures include the name. "x" alone reads index 1, so 2 are expected and there is 1;
    // "x,5,6" has 3 where 2 are expected.
    if (m_iHighestRead + 1 != m_Command.size())
        ReportToAuthor(FormatString(
            "Actor::HandleCommand: Wrong number of parameters in command '%s'.  Expected %zu but there are %zu.",
            GetCommandString(m_Command).c_str(), m_iHighestRead + 1, m_Command.size()));
}

// Runs the commands at once and in order; only what they queue waits for Update. Arguments are
// lowered along with the names, so a name given to playcommand arrives in lower case as well.
void Actor::RunCommands(const CStdStr& sCommands)
{
    for (const ParsedCommand& command : ParseCommands(ToLowerCopy(sCommands)))
        HandleCommand(command);
}

// The end of the line for a name nobody knows. An override that tries its own commands first can
// pass the rest on to this one, which reports what is not in the actor's table.
void Actor::HandleCommand(const ParsedCommand& command)
{
    if (RunCommandFromTable(GetActorCommands(), *this, command))
        return;

    CommandArgs args(command);
    ReportToAuthor("Actor::HandleCommand: Unrecognized command name '" + args.GetArgString(0) + "'.");
    args.CheckArgCount();
}

// Runs the commands on a scratch actor and adds up what they queued: "linear,0.5;x,10;sleep,1"
// gives 1.5. That actor is never updated, so commands it queues do not run and add no time. Being
// a plain Actor, it reports commands that only a derived class knows, except for those the table
// ignores.
float Actor::GetCommandsLengthSeconds(const CStdStr& sCommands)
{
    Actor idle;
    idle.RunCommands(sCommands);
    return idle.GetTweenTimeLeft();
}
