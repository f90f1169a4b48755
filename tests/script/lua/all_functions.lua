-- Calls every engine function at least once over a few hundred frames,
-- checks what can be checked from inside the script, then quits.
local frame = 0
local model, animated, sprite, sound
local called = {}

local function check(cond, what)
  if not cond then print("FAILED " .. what) quitGame() end
  assert(cond and 1 or 0)
end

local function near(a, b) return a - b < 0.01 and b - a < 0.01 end

function lua_getNbObjects() return 2 end

function lua_onInitGame()
  model = load3DModel("obj_player/player_frame1.obj")
  animated = load3DModelAnimated(100, "obj_player/player_frame1.obj",
                                 "obj_player/player_frame2.obj", "obj_player/player_frame3.obj")
  sprite = load2DSprite("loading.png")
  sound = loadSound("sound/jump.wav")
  check(loadSound("sound/jump.wav") == sound, "same sound twice")
  setFogColor(100, 150, 200)
end

function lua_onUninitGame()
  unload3DModel(model)
  unload3DModel(animated)
  unload2DSprite(sprite)
  print("all done")
end

function lua_load_0() end
function lua_manage_0()
  local x, y, z = getCurrentObjectPosition()
  setCurrentObjectPosition(x, y, z)
  setObjectLocalVariable1(getObjectLocalVariable1() + 1)
  setObjectLocalVariable2(getDistanceToPlayer())
  check(getObjectLocalVariable2() >= 0, "distance")
end
function lua_draw_0() draw3DModel(model) end
function lua_unload_0() end
lua_load_1 = lua_load_0
lua_manage_1 = lua_manage_0
lua_draw_1 = lua_draw_0
lua_unload_1 = lua_unload_0

function lua_loop()
  frame = frame + 1
  clearBackground()
  check(draw3DWorld() >= 0, "3D time")
  setCurrentPosition(0, 5, 0)
  rotatePosition(0, frame, 0)
  move3DPosition(0, 1, 0)
  draw3DModel(animated)
  if frame == 10 then stopModelAnimation(animated) end
  if frame == 20 then startModelAnimation(animated) setModelAnimationSpeed(animated, 200) end
  if frame == 30 then drawSpriteFullscreen(sprite) end
  if frame == 31 then drawSpriteFullscreenStretched(sprite) end
  check(draw2DWorld() >= 0, "2D time")
  setColor(255, 255, 0, 255)
  draw2DSprite(sprite, 10, 10)
  drawText("frame " .. frame, 10, 10)
  drawTextCenter("centre")

  local w, h = getWindowSize()
  check(w > 0 and h > 0, "window size")
  local l, m, r, mx, my = getMouseInfos()
  check(l == 0 or l == 1, "mouse button")
  check(getKey("q") == 0, "key q")
  check(getPeriodDuration() >= 0, "period")
  check(getTime() >= 0, "time")
  check(isEditorMode() == 0, "editor mode")
  check(isCollidingPoint(0, 100000, 0) == 0, "no collision far up")

  if frame == 2 then
    setGlobalVar("counter", 1.9)
    check(getGlobalVar("counter") == 1, "truncated global")
    check(addToGlobalVar("counter", 2) == 3, "added global")
    setPlayerMovementFly()
    check(getPlayerMovementType() == 2, "fly")
    setPlayerSpeed(1, 0, 0)
    local f, v, s = getPlayerSpeed()
    check(near(f, 1) and near(v, 0) and near(s, 0), "speed")
    setPlayerMovementCar()
    check(getPlayerMovementType() == 1, "car")
    setPlayerMovementWalk()
    check(getPlayerMovementType() == 0, "walk")
    setPlayerMovementNone()
    check(getPlayerMovementType() == 3, "none")
    local f2, v2, s2 = getPlayerSpeed()
    check(f2 == 0 and v2 == 0 and s2 == 0, "speeds cleared")
    setPlayerPosition(5, 6, 7)
    local x, y, z = getPlayerPosition()
    check(x == 5 and y == 6 and z == 7, "player position")
    setCameraAngleAndDistance(15, 30, 45)
    local p, yaw, d = getCameraAngleAndDistance()
    check(near(p, 15) and near(yaw, 30) and near(d, 45), "camera")
    playSound(sound)
    check(isPlayingSound(sound) == 0 or isPlayingSound(sound) == 1, "sound state")
    saveGame("all.sav")
  end
  if frame == 4 then loadGame("all.sav") end
  if frame == 6 then check(getGlobalVar("counter") == 3, "loaded global") end

  if frame == 50 then
    startCubeCreation(0, 0, 0)
    local done = manageCubeCreation()
    check(done == 0, "creation not confirmed")
    createCube(0, 0, 0, 1, 1, 1, 0)
    createCube(0, 0, 0, 0, 1, 1, 0)
  end

  if frame == 300 then
    print("frames run")
    quitGame()
  end
end
