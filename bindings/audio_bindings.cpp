// Sound: LoadSound, PlaySound and TVoice, LoadMusic and TMusic, the master
// volume, SoundAvailable, and SoundPile filled by LoadSoundFolder.
#include <string>

#include "bindings/lua_class.h"
#include "bindings/lua_names.h"
#include "bindings/toolkit_bindings.h"
#include "platform/audio/sound.h"
#include "platform/audio/sound_pile.h"

namespace lawyer2d::bindings {

// The stringized type name serves as the metatable's key in the registry, so it has to differ from
// that of the other bound classes. The specializations stand outside the unnamed namespace,
// because C++ wants them in a namespace that encloses the primary template, and before the first
// use of LuaName for these types.
#define LAWYER2D_LUA_NAME(Type)                                                                                        \
    template <>                                                                                                        \
    struct LuaName<Type> {                                                                                             \
        static constexpr const char* value = #Type;                                                                    \
    };
LAWYER2D_LUA_NAME(TSound)
LAWYER2D_LUA_NAME(TVoice)
LAWYER2D_LUA_NAME(TMusic)
LAWYER2D_LUA_NAME(SoundPile)
#undef LAWYER2D_LUA_NAME

namespace {

// LoadSound(path): a sound, or nil and why.
int LoadSoundLua(lua_State* s) { return PushLoaded(s, LoadSound(ArgText(s, 1))); }

// PlaySound(sound [, volume [, pan [, pitch [, looping]]]]): a voice.
int PlaySoundLua(lua_State* s) {
    const TSoundPtr& sound = CheckObject<TSound>(s, 1);
    // ArgFlag raises an error for nil, so a missing or nil argument is sorted out first and counts
    // as false.
    const bool looping = !lua_isnoneornil(s, 5) && ArgFlag(s, 5);
    // A nil in the middle takes its default: PlaySound(sound, nil, -0.5) plays at volume 1, pan
    // -0.5 and pitch 1. The voice is put in a shared pointer so that the userdata can own it.
    PushObject(s, std::make_shared<TVoice>(
                      PlaySound(*sound, OptFloat(s, 2, 1.0f), OptFloat(s, 3, 0.0f), OptFloat(s, 4, 1.0f), looping)));
    return 1;
}

// Gives the music alone, or nil followed by the reason, so a script can write local music, why =
// LoadMusic(path).
int LoadMusicLua(lua_State* s) { return PushLoaded(s, LoadMusic(ArgText(s, 1))); }

int SetMasterVolumeLua(lua_State* s) {
    SetMasterVolume(ArgFloat(s, 1));
    return 0;
}
int MasterVolumeLua(lua_State* s) {
    // Whole values arrive as Lua integers: a volume of 1.0 is pushed as 1, and 0.5 stays a float.
    PushNumber(s, MasterVolume());
    return 1;
}
int SoundAvailableLua(lua_State* s) {
    lua_pushboolean(s, SoundAvailable());
    return 1;
}

// LoadSoundFolder(folder [, pile]): the pile, filled.
int LoadSoundFolderLua(lua_State* s) {
    // The conditional yields a copy of the pointer even for a pile the script passed, so the
    // std::move below does not empty the script's own slot. The returned value is then a second
    // userdata for the same pile, and == between the two is false in Lua.
    SoundPilePtr pile = lua_isnoneornil(s, 2) ? std::make_shared<SoundPile>() : CheckObject<SoundPile>(s, 2);
    LoadSoundFolder(ArgText(s, 1), *pile);
    PushObject(s, std::move(pile));
    return 1;
}
int NewSoundPileLua(lua_State* s) {
    PushObject(s, std::make_shared<SoundPile>());
    return 1;
}

// ---- TSound
int SoundLength(lua_State* s) {
    PushNumber(s, CheckObject<TSound>(s, 1)->Length());
    return 1;
}
// In sound:Play(volume, pan, pitch, looping) the sound is argument 1, so the indices match those
// of the global PlaySound.
int SoundPlay(lua_State* s) { return PlaySoundLua(s); }

// ---- TVoice and TMusic share their controls.
template <class T, void (T::*Action)()>
int Do(lua_State* s) {
    (CheckObject<T>(s, 1).get()->*Action)();
    return 0;
}
// The setter is a template argument, so each instantiation is a plain lua_CFunction of its own and
// needs no upvalue to know what to call. The object is argument 1 and the value argument 2.
template <class T, void (T::*Set)(float)>
int SetNumber(lua_State* s) {
    (CheckObject<T>(s, 1).get()->*Set)(ArgFloat(s, 2));
    return 0;
}
// Takes a boolean or a number, and 0 means false here although Lua itself treats 0 as true. A
// missing or nil value is an argument error, not false.
template <class T, void (T::*Set)(bool)>
int SetFlag(lua_State* s) {
    (CheckObject<T>(s, 1).get()->*Set)(ArgFlag(s, 2));
    return 0;
}
// Fits const members that return bool, and gives Lua a real boolean that can be tested directly.
template <class T, bool (T::*Get)() const>
int GetFlag(lua_State* s) {
    lua_pushboolean(s, (CheckObject<T>(s, 1).get()->*Get)());
    return 1;
}
// Fits const members that return double; through PushNumber, 3.0 is seen as 3 and 2.5 as 2.5.
template <class T, double (T::*Get)() const>
int GetNumber(lua_State* s) {
    PushNumber(s, (CheckObject<T>(s, 1).get()->*Get)());
    return 1;
}
int MusicSeek(lua_State* s) {
    // Read with luaL_checknumber because SetNumber would first round the position to single
    // precision.
    CheckObject<TMusic>(s, 1)->Seek(lua_Number{luaL_checknumber(s, 2)});
    return 0;
}
int MusicVolume(lua_State* s) {
    PushNumber(s, CheckObject<TMusic>(s, 1)->Volume());
    return 1;
}

// ---- SoundPile
int PileGetByName(lua_State* s) {
    PushObject(s, CheckObject<SoundPile>(s, 1)->GetByName(ArgText(s, 2)));
    return 1;
}
int PileGetByIndex(lua_State* s) {
    // The index goes through unshifted, and a null sound becomes nil.
    PushObject(s, CheckObject<SoundPile>(s, 1)->GetByIndex(ArgInt(s, 2)));
    return 1;
}
int PileIndexOf(lua_State* s) {
    lua_pushinteger(s, CheckObject<SoundPile>(s, 1)->IndexOf(ArgText(s, 2)));
    return 1;
}
int PileAddFromFile(lua_State* s) {
    CheckObject<SoundPile>(s, 1)->AddFromFile(ArgText(s, 2), ArgText(s, 3));
    return 0;
}

// There is no Create entry: scripts get sounds from LoadSound or from a SoundPile.
const luaL_Reg kSoundMethods[] = {
    {"Length", Guarded<SoundLength>},
    {"Play", Guarded<SoundPlay>},
    {nullptr, nullptr},
};

// There is no Play entry, as a voice comes from a PlaySound call. The closing null pair in each of
// these lists is what stops luaL_setfuncs.
const luaL_Reg kVoiceMethods[] = {
    {"SetVolume", Guarded<SetNumber<TVoice, &TVoice::SetVolume>>},
    {"SetPan", Guarded<SetNumber<TVoice, &TVoice::SetPan>>},
    {"SetPitch", Guarded<SetNumber<TVoice, &TVoice::SetPitch>>},
    {"SetLooping", Guarded<SetFlag<TVoice, &TVoice::SetLooping>>},
    {"Pause", Guarded<Do<TVoice, &TVoice::Pause>>},
    {"Resume", Guarded<Do<TVoice, &TVoice::Resume>>},
    {"Stop", Guarded<Do<TVoice, &TVoice::Stop>>},
    {"IsPlaying", Guarded<GetFlag<TVoice, &TVoice::IsPlaying>>},
    {"IsPaused", Guarded<GetFlag<TVoice, &TVoice::IsPaused>>},
    {"Position", Guarded<GetNumber<TVoice, &TVoice::Position>>},
    {"Length", Guarded<GetNumber<TVoice, &TVoice::Length>>},
    {nullptr, nullptr},
};

const luaL_Reg kMusicMethods[] = {
    {"Play", Guarded<Do<TMusic, &TMusic::Play>>},
    {"Pause", Guarded<Do<TMusic, &TMusic::Pause>>},
    {"Resume", Guarded<Do<TMusic, &TMusic::Resume>>},
    {"Stop", Guarded<Do<TMusic, &TMusic::Stop>>},
    {"Seek", Guarded<MusicSeek>},
    {"SetLooping", Guarded<SetFlag<TMusic, &TMusic::SetLooping>>},
    {"Looping", Guarded<GetFlag<TMusic, &TMusic::Looping>>},
    {"SetVolume", Guarded<SetNumber<TMusic, &TMusic::SetVolume>>},
    {"Volume", Guarded<MusicVolume>},
    {"IsPlaying", Guarded<GetFlag<TMusic, &TMusic::IsPlaying>>},
    {"IsPaused", Guarded<GetFlag<TMusic, &TMusic::IsPaused>>},
    {"Position", Guarded<GetNumber<TMusic, &TMusic::Position>>},
    {"Length", Guarded<GetNumber<TMusic, &TMusic::Length>>},
    {nullptr, nullptr},
};

const luaL_Reg kPileMethods[] = {
    {"GetByName", Guarded<PileGetByName>},
    {"GetByIndex", Guarded<PileGetByIndex>},
    {"IndexOf", Guarded<PileIndexOf>},
    {"AddFromFile", Guarded<PileAddFromFile>},
    {nullptr, nullptr},
};

// The null setter makes count read-only: a write raises "SoundPile has no field 'count' to write".
const Field<SoundPile> kPileFields[] = {
    {"count", [](lua_State* s, SoundPile& pile) { lua_pushinteger(s, pile.count); }, nullptr},
};

const luaL_Reg kFunctions[] = {
    {"LoadSound", Guarded<LoadSoundLua>},
    {"PlaySound", Guarded<PlaySoundLua>},
    {"LoadMusic", Guarded<LoadMusicLua>},
    {"SetMasterVolume", Guarded<SetMasterVolumeLua>},
    {"MasterVolume", Guarded<MasterVolumeLua>},
    {"SoundAvailable", Guarded<SoundAvailableLua>},
    {"LoadSoundFolder", Guarded<LoadSoundFolderLua>},
    {nullptr, nullptr},
};

} // namespace

void OpenAudio(lua_State* state) {
    // With a count of 0 the field search ends before it touches the null pointer, so a key that is
    // not a method reads as nil and a write raises an error.
    NewClass<TSound>(state, kSoundMethods, static_cast<const Field<TSound>*>(nullptr), 0);
    lua_setglobal(state, "TSound");
    NewClass<TVoice>(state, kVoiceMethods, static_cast<const Field<TVoice>*>(nullptr), 0);
    lua_setglobal(state, "TVoice");
    NewClass<TMusic>(state, kMusicMethods, static_cast<const Field<TMusic>*>(nullptr), 0);
    lua_setglobal(state, "TMusic");
    NewClass<SoundPile>(state, kPileMethods, kPileFields, std::size(kPileFields));
    // Create is added to the methods table that NewClass left on the stack, so this has to come
    // before lua_setglobal pops that table. Index -2 is the table, as the function lies above it.
    lua_pushcfunction(state, Guarded<NewSoundPileLua>);
    lua_setfield(state, -2, "Create");
    lua_setglobal(state, "SoundPile");
    // luaL_setfuncs fills the table on top of the stack, here the globals; the pop afterwards
    // leaves the stack as it was found.
    lua_pushglobaltable(state);
    luaL_setfuncs(state, kFunctions, 0);
    lua_pop(state, 1);
}

} // namespace lawyer2d::bindings
