-- Blockscape demo: find the eight gems of the valley.
--
-- The engine calls lua_onInitGame once, lua_loop every frame and
-- lua_onUninitGame at the end. Custom objects of type n placed in the world
-- come alive through lua_load_n, lua_manage_n, lua_draw_n and lua_unload_n:
-- type 0 is a gem, type 1 the ferry raft on the river.
--
-- Results of the engine functions are numbers: yes/no answers are 1 or 0,
-- so compare them with 1 (0 counts as true in Lua). Positions are world
-- units (a cube is 10 units); createCube and removeCubes take cube
-- corners, pickCube gives the cube at the crosshair. Only the core
-- language is available (no math or string library).

local SAVE_FILE = "savegame.sav"
local GEMS_TOTAL = 8
local GEM_SCORE = 100

-- The start: on the village square, looking north (toward -z).
-- A little above the paving: the player settles onto it.
local START_X, START_Y, START_Z = -445, 182, -255
-- Where the title screen looks from: the middle of the viaduct.
local TITLE_X, TITLE_Y, TITLE_Z = 115, 182, -345
-- Below this height the player has fallen off the world.
local FALL_LIMIT = -300
-- Flying climbs and sinks at most this many world units a second.
local FLY_CLIMB = 60
-- The ferry: how far it travels (world units along x) and one round trip.
local FERRY_TRAVEL = 140
local FERRY_ROUND_TRIP = 16000
local FERRY_HALF_SIZE = 15
local FERRY_DECK = 5
local JUMP_SPEED = 1.25
-- The cube type used by the build key (planks in the demo world).
local BUILD_TYPE = 6

local screen = "title"       -- "title", "play" or "won"
local keyWasDown = {}
local message = ""
local messageUntil = 0
local showHelp = false
local loadAsked = false
local saveNumberBeforeLoad = 0
local lastFlyY = nil
local building = false
local ferryJumpUntil = 0
-- Names of the gems met so far (a list: no pairs() without the base library).
local seenGems, seenGemCount, seenGemNames = {}, 0, {}

local gemModel, takenModel, raftModel = nil, nil, nil
-- When the last gem was taken: it rises over the player's head a moment.
local takenAt = -10000
local titleSprite, hudSprite, helpSprite, winSprite = nil, nil, nil, nil
local gemSound, winSound, buildSound = nil, nil, nil

-- Whole part of a number (no math library): toward zero.
local function whole(x)
  return x - x % 1 - ((x < 0 and x % 1 ~= 0) and -1 or 0)
end

-- The grid direction (dx, dz) nearest to where the player faces, from the
-- camera's yaw in degrees: the camera orbits behind the player, so yaw 0
-- faces -z, 90 faces -x, 180 faces +z and 270 faces +x.
local function facing(yaw)
  local a = (yaw + 45) % 360
  local quarter = (a - a % 90) / 90
  if quarter == 0 then return 0, -1 end
  if quarter == 1 then return -1, 0 end
  if quarter == 2 then return 0, 1 end
  return 1, 0
end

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

local function positionText()
  local x, y, z = getPlayerPosition()
  return x .. " " .. y .. " " .. z
end

local function gemsTaken()
  return getGlobalVar("gems taken")
end

local function newGame()
  startModelAnimation(gemModel)
  for i = 1, seenGemCount do
    setGlobalVar(seenGemNames[i], 0)
  end
  setGlobalVar("score", 0)
  setGlobalVar("gems taken", 0)
  setPlayerMovementWalk()
  setPlayerPosition(START_X, START_Y, START_Z)
  setCameraAngleAndDistance(-20, 0, 40)
  screen = "play"
end

function lua_getNbObjects()
  return 2
end

function lua_onInitGame()
  assert(lua_getNbObjects() == 2 and 1 or 0)
  setFogColor(196, 214, 232)
  -- Two frames: the stone and the same stone catching the light.
  gemModel = load3DModelAnimated(400, "obj_demo/gem.obj", "obj_demo/gem_glint.obj")
  setModelAnimationSpeed(gemModel, 300)
  takenModel = load3DModel("obj_demo/gem.obj")
  raftModel = load3DModel("obj_demo/raft.obj")
  titleSprite = load2DSprite("demo/title.png")
  hudSprite = load2DSprite("demo/hud.png")
  helpSprite = load2DSprite("demo/help.png")
  winSprite = load2DSprite("demo/win.png")
  gemSound = loadSound("sound/gem.wav")
  winSound = loadSound("sound/win.wav")
  buildSound = loadSound("sound/build.wav")
  -- The title shows the valley from the viaduct while the camera turns.
  setPlayerPosition(TITLE_X, TITLE_Y, TITLE_Z)
  setPlayerMovementNone()
  -- The gems glint only once the game has started.
  stopModelAnimation(gemModel)
  print("Blockscape demo: " .. GEMS_TOTAL .. " gems to find")
end

function lua_onUninitGame()
  unload3DModel(gemModel)
  unload3DModel(takenModel)
  unload3DModel(raftModel)
  unload2DSprite(titleSprite)
  unload2DSprite(hudSprite)
  unload2DSprite(helpSprite)
  unload2DSprite(winSprite)
end

-- Type 0: a gem. It turns and bobs; walking into it takes it. A taken gem
-- is kept far below the world, so that loading an older game brings it back.
function lua_load_0()
end

function lua_manage_0()
  local x, y, z = getCurrentObjectPosition()
  if getObjectLocalVariable1() == 0 then
    setObjectLocalVariable1(y)
  end
  local id = "gem " .. x .. " " .. z
  if not seenGems[id] then
    seenGems[id] = true
    seenGemCount = seenGemCount + 1
    seenGemNames[seenGemCount] = id
  end
  if getGlobalVar(id) == 1 then
    setCurrentObjectPosition(x, -100000, z)
    return
  end
  setCurrentObjectPosition(x, getObjectLocalVariable1(), z)
  if screen == "play" and getDistanceToPlayer() < 16 then
    setGlobalVar(id, 1)
    addToGlobalVar("score", GEM_SCORE)
    local taken = addToGlobalVar("gems taken", 1)
    playSound(gemSound)
    takenAt = getTime()
    say("A gem! " .. (GEMS_TOTAL - taken) .. " left")
    print("Gem taken, score " .. getGlobalVar("score"))
  end
end

function lua_draw_0()
  -- Bob on a smooth arc (no sine without the math library) and turn.
  local u = (getTime() % 1600) / 1600
  move3DPosition(0, 2 + 4 * 4 * u * (1 - u), 0)
  rotatePosition(0, (getTime() / 8) % 360, 0)
  draw3DModel(gemModel)
end

function lua_unload_0()
end

-- Type 1: the ferry. It crosses the river and waits at each bank; whoever
-- stands on it rides along.
local function ferryOffset()
  local u = (getTime() % FERRY_ROUND_TRIP) / FERRY_ROUND_TRIP
  local t = 2 * u
  if t > 1 then t = 2 - t end
  -- Rest a little at each bank, ease in and out between them.
  t = (t - 0.1) / 0.8
  if t < 0 then t = 0 end
  if t > 1 then t = 1 end
  return FERRY_TRAVEL * t * t * (3 - 2 * t)
end

function lua_load_1()
end

-- What the ferry's manage saw this frame; the ride itself is applied in
-- lua_loop, after the engine has moved the player.
local ferryX, ferryZ, ferryDeck, ferryMoved = nil, nil, nil, 0

function lua_manage_1()
  local x, y, z = getCurrentObjectPosition()
  local offset = ferryOffset()
  ferryMoved = offset - getObjectLocalVariable2()
  setObjectLocalVariable2(offset)
  ferryX, ferryZ, ferryDeck = x + offset, z, y + FERRY_DECK
end

local function rideFerry()
  if ferryX == nil or getPlayerMovementType() ~= 0 then return end
  local px, py, pz = getPlayerPosition()
  local onRaft = px > ferryX - FERRY_HALF_SIZE - 1 and px < ferryX + FERRY_HALF_SIZE + 1
    and pz > ferryZ - FERRY_HALF_SIZE - 1 and pz < ferryZ + FERRY_HALF_SIZE + 1
    and py > ferryDeck - 6 and py < ferryDeck + 3
  ferryX = nil
  if not onRaft or getTime() < ferryJumpUntil then return end
  local forward, vertical, side = getPlayerSpeed()
  if getKey(" ") == 1 then
    -- Jump off the raft as from the ground.
    setPlayerSpeed(forward, JUMP_SPEED, side)
    ferryJumpUntil = getTime() + 400
    return
  end
  setPlayerPosition(px + ferryMoved, ferryDeck, pz)
  setPlayerSpeed(forward, 0, side)
end

function lua_draw_1()
  move3DPosition(ferryOffset(), 0, 0)
  draw3DModel(raftModel)
end

function lua_unload_1()
end

-- Whether the cube (cx, cy, cz) would hold part of the player, whose feet
-- are at its position and whose body is about 20 units tall.
local function holdsPlayer(cx, cy, cz)
  local px, py, pz = getPlayerPosition()
  return px + 4 > 10 * cx and px - 4 < 10 * cx + 10
    and py + 21 > 10 * cy and py - 1 < 10 * cy + 10
    and pz + 4 > 10 * cz and pz - 4 < 10 * cz + 10
end

-- X takes away the cube at the crosshair.
local function digAtCrosshair()
  local x, y, z = pickCube()
  if x == nil then
    say("Nothing to dig in sight")
    return
  end
  removeCubes(x, y, z, x + 1, y + 1, z + 1)
  playSound(buildSound)
  print("Dug cube " .. x .. " " .. y .. " " .. z)
end

-- R puts a cube of planks against the face at the crosshair, never where
-- the player stands.
local function placeAtCrosshair()
  local x, y, z, nx, ny, nz = pickCube()
  if x == nil then
    say("Nothing in sight to build against")
    return
  end
  local cx, cy, cz = x + nx, y + ny, z + nz
  if holdsPlayer(cx, cy, cz) then
    say("Not there: you are standing in it")
    return
  end
  createCube(cx, cy, cz, cx + 1, cy + 1, cz + 1, BUILD_TYPE)
  playSound(buildSound)
  print("Placed cube " .. cx .. " " .. cy .. " " .. cz)
end

-- Keys of the game, outside the editor.
local function handleKeys()
  local walk, car, fly = 0, 1, 2
  local mode = getPlayerMovementType()
  if keyPressed("g") then
    if mode == fly then
      setPlayerMovementWalk()
      say("Walking")
    else
      setPlayerMovementFly()
      say("Flying: Space climbs, C goes down")
    end
    print("Movement " .. getPlayerMovementType() .. " at " .. positionText())
  end
  if keyPressed("v") then
    if mode == car then
      setPlayerMovementWalk()
      say("Walking")
    else
      setPlayerMovementCar()
      say("Car: E and D drive, arrows steer")
    end
  end
  -- H shows the keys and hides them again; Space and Escape close them too
  -- (an Escape that closes them is taken: the menu stays closed).
  local closeHelp = keyPressed(" ")
  if showHelp and takeKey("\27") == 1 then closeHelp = true end
  if keyPressed("h") then
    showHelp = not showHelp
  elseif closeHelp then
    showHelp = false
  end
  if keyPressed("b") and not building then
    -- Build from the cube in front of the player's feet, a cube and a half
    -- ahead in the direction it faces.
    local x, y, z = getPlayerPosition()
    local pitch, yaw, distance = getCameraAngleAndDistance()
    local dx, dz = facing(yaw)
    local bx, by, bz = x + 15 * dx, y + 5, z + 15 * dz
    if isCollidingPoint(bx, by, bz) == 1 then by = by + 10 end
    startCubeCreation(bx, by, bz)
    building = true
    say("Build: arrows and PgUp/PgDn size it, Space builds")
  end
  if keyPressed("x") and not building then digAtCrosshair() end
  if keyPressed("r") and not building then placeAtCrosshair() end
  if keyPressed("k") then
    -- The saved game keeps the world's changes too: dug and placed cubes,
    -- built boxes and the gems where they are.
    addToGlobalVar("save number", 1)
    saveGame(SAVE_FILE)
    say("Game saved")
    print("Saved at " .. positionText())
  end
  if keyPressed("j") then
    -- A load that finds no file changes nothing; the save number tells.
    saveNumberBeforeLoad = getGlobalVar("save number")
    setGlobalVar("save number", -1)
    loadGame(SAVE_FILE)
    loadAsked = true
  end
end

-- The box being built: done is 1 once Space confirmed it.
local function manageBuilding()
  if not building then return end
  local done, sx, sy, sz, ex, ey, ez = manageCubeCreation()
  if done == 1 then
    building = false
    local x1, y1, z1 = sx, sy, sz
    local x2, y2, z2 = ex, ey, ez
    if x2 < x1 then x1, x2 = x2, x1 end
    if y2 < y1 then y1, y2 = y2, y1 end
    if z2 < z1 then z1, z2 = z2, z1 end
    -- The corners name cubes: the box reaches past the far one.
    createCube(x1, y1, z1, x2 + 1, y2 + 1, z2 + 1, BUILD_TYPE)
    playSound(buildSound)
    say("Built")
    -- The middle of the first cube, in world units, is solid now.
    print("Built cubes " .. x1 .. " " .. y1 .. " " .. z1 .. " to " .. x2 .. " " .. y2 .. " " .. z2
      .. ", solid " .. isCollidingPoint(x1 * 10 + 5, y1 * 10 + 5, z1 * 10 + 5))
  end
end

-- Flying in the engine climbs very fast; keep it to a steady pace.
local function limitFlyingClimb()
  local x, y, z = getPlayerPosition()
  if getPlayerMovementType() ~= 2 or lastFlyY == nil then
    lastFlyY = y
    return
  end
  local most = FLY_CLIMB * getPeriodDuration() / 1000000
  if y > lastFlyY + most then y = lastFlyY + most end
  if y < lastFlyY - most then y = lastFlyY - most end
  setPlayerPosition(x, y, z)
  lastFlyY = y
end

local function afterLoad()
  if not loadAsked then return end
  loadAsked = false
  if getGlobalVar("save number") == -1 then
    setGlobalVar("save number", saveNumberBeforeLoad)
    say("No saved game yet: K saves")
  else
    say("Game loaded")
    print("Loaded at " .. positionText())
  end
  lastFlyY = nil
end

local function respawnIfFallen()
  local x, y, z = getPlayerPosition()
  if y < FALL_LIMIT then
    setPlayerMovementWalk()
    setPlayerSpeed(0, 0, 0)
    setPlayerPosition(START_X, START_Y, START_Z)
    say("You fell off the world: back at the start")
    print("Back at the start")
  end
end

-- The HUD sits in the top-left corner. In editor mode the game draws
-- nothing over the editor: its "Menu" button, boxes and readouts stay clear.
local function drawHud(width, height)
  if isEditorMode() == 1 then return end
  local left = 8
  draw2DSprite(hudSprite, left, 8)
  setColor(255, 255, 255, 255)
  drawText("Score " .. getGlobalVar("score"), left + 12, 18)
  drawText("Gems left " .. (GEMS_TOTAL - gemsTaken()), left + 12, 46)
  local period = getPeriodDuration()
  local fps = 0
  if period > 0 then fps = whole(1000000 / period + 0.5) end
  drawText("FPS " .. fps, left + 12, 74)
  local mode = getPlayerMovementType()
  if mode == 1 then drawText("Car", width - 100, height - 40) end
  if mode == 2 then drawText("Flying", width - 130, height - 40) end
  if getTime() < messageUntil then
    -- Low in the picture, under the player and away from the HUD.
    drawText(message, 20, height - 40)
  end
  -- The crosshair: X digs and R builds where it points.
  drawText("+", width / 2 - 5, height / 2 - 10)
  if showHelp then
    -- Below the HUD, so the score and FPS lines stay in sight.
    draw2DSprite(helpSprite, width / 2 - 256, 112)
  end
end

-- The gem just taken rises over the player's head, at a world position.
local function drawTakenGem()
  local age = getTime() - takenAt
  if age > 1200 then return end
  local x, y, z = getPlayerPosition()
  setCurrentPosition(x, y + 16 + age / 60, z)
  rotatePosition(0, age / 2, 0)
  draw3DModel(takenModel)
end

local function titleLoop(width, height)
  -- The camera circles the viaduct until the player starts.
  setCameraAngleAndDistance(-18, 60 + (getTime() / 150) % 360, 110)
  clearBackground()
  draw3DWorld()
  draw2DWorld()
  draw2DSprite(titleSprite, width / 2 - 256, height / 2 - 240)
  local left, middle, right, mx, my = getMouseInfos()
  -- Escape closes the title (and is taken: the menu stays closed).
  if keyPressed(" ") or left == 1 or takeKey("\27") == 1 then
    newGame()
    say("Find the " .. GEMS_TOTAL .. " gems. H shows the keys.")
  end
end

local function winLoop(width, height)
  if not (isPlayingSound(winSound) == 1) and not keyWasDown["won"] then
    playSound(winSound)
    keyWasDown["won"] = true
  end
  -- The 2D pass first sets up the 2D drawing space for the picture; the
  -- picture's full-screen mark then keeps the world and the player still.
  draw2DWorld()
  drawSpriteFullscreenStretched(winSprite)
  setColor(255, 230, 150, 255)
  drawTextCenter("Score " .. getGlobalVar("score"))
  if keyPressed("n") then
    keyWasDown["won"] = false
    newGame()
  end
  if keyPressed("q") then quitGame() end
end

function lua_loop()
  local width, height = getWindowSize()
  if screen == "title" then
    titleLoop(width, height)
    return
  end
  if screen == "won" then
    winLoop(width, height)
    return
  end

  afterLoad()
  rideFerry()
  respawnIfFallen()
  limitFlyingClimb()

  clearBackground()
  draw3DWorld()
  drawTakenGem()
  draw2DWorld()
  drawHud(width, height)

  if isEditorMode() == 0 then
    handleKeys()
    manageBuilding()
  end
  if gemsTaken() >= GEMS_TOTAL then
    screen = "won"
    print("All gems found, score " .. getGlobalVar("score"))
  end
end
