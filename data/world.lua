-- Blockscape starter game.
--
-- The engine calls lua_onInitGame once, lua_loop every frame and
-- lua_onUninitGame at the end. Custom objects of type n placed in the world
-- come alive through lua_load_n, lua_manage_n, lua_draw_n and lua_unload_n.
-- Results of the engine functions are numbers: yes/no answers are 1 or 0,
-- so compare them with 1 (0 counts as true in Lua).

local SAVE_FILE = "savegame.sav"

local keyWasDown = {}
local message = ""
local messageUntil = 0

-- True on the frame a key goes down (getKey reports it while it is held).
local function keyPressed(key)
  local down = getKey(key) == 1
  local pressed = down and not keyWasDown[key]
  keyWasDown[key] = down
  return pressed
end

local function say(text)
  message = text
  messageUntil = getTime() + 2000
end

function lua_getNbObjects()
  return 2
end

function lua_onInitGame()
  setFogColor(176, 208, 255)
  -- A negative pitch lifts the camera above the player, looking down.
  setCameraAngleAndDistance(-20, 0, 40)
  setGlobalVar("games started", getGlobalVar("games started") + 1)
end

function lua_onUninitGame()
end

-- Type 0: a figure turning on the spot.
local turningModel = nil

function lua_load_0()
  turningModel = load3DModel("obj_player/player_frame1.obj")
end

function lua_manage_0()
  -- Remember how near the player came to the last figure managed.
  setObjectLocalVariable1(getDistanceToPlayer())
end

function lua_draw_0()
  local angle = (getTime() / 10) % 360
  rotatePosition(0, angle, 0)
  draw3DModel(turningModel)
end

function lua_unload_0()
  unload3DModel(turningModel)
  turningModel = nil
end

-- Type 1: a figure walking in place and bobbing up and down.
local walkingModel = nil

function lua_load_1()
  walkingModel = load3DModelAnimated(150, "obj_player/player_frame1.obj",
                                     "obj_player/player_frame2.obj",
                                     "obj_player/player_frame3.obj")
end

function lua_manage_1()
end

function lua_draw_1()
  local t = (getTime() / 500) % 2
  if t > 1 then t = 2 - t end
  move3DPosition(0, t * 3, 0)
  rotatePosition(0, -(getTime() / 20) % 360, 0)
  draw3DModel(walkingModel)
end

function lua_unload_1()
  unload3DModel(walkingModel)
  walkingModel = nil
end

function lua_loop()
  clearBackground()
  draw3DWorld()
  draw2DWorld()

  setColor(255, 255, 255, 255)
  drawText("e d s f: move, arrows: turn, space: jump", 10, 10)
  drawText("a: editor   Esc: menu   k: save   j: load", 10, 40)
  drawText("Frame: " .. getPeriodDuration() .. " us", 10, 70)
  if getTime() < messageUntil then
    drawTextCenter(message)
  end

  if isEditorMode() == 0 then
    if keyPressed("k") then
      saveGame(SAVE_FILE)
      say("Game saved")
    end
    if keyPressed("j") then
      loadGame(SAVE_FILE)
      say("Game loaded")
    end
  end
end
