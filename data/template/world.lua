-- A new Blockscape game. Change this file while the game runs: saving it
-- (or F5) reloads it, and a mistake shows on the screen until you mend it.
-- F12 saves a screenshot in screenshots/.
--
-- The engine calls lua_onInitGame once, lua_loop every frame and
-- lua_onUninitGame at the end. Objects of type n placed in the world run
-- lua_load_n (first one near), lua_manage_n (each object, each frame),
-- lua_draw_n (drawn at the object) and lua_unload_n (none left near).
-- Yes/no answers are 1 or 0: compare them with 1.

local START_X, START_Y, START_Z = 0, 40, 0
local BUILD_TYPE = 2  -- stone in this world (cube types count from 0)

local coinModel = nil
local wasDown = {}

-- True on the frame a key goes down (getKey reports it while held).
local function pressed(key)
  local down = getKey(key) == 1
  local result = down and not wasDown[key]
  wasDown[key] = down
  return result
end

function lua_onInitGame()
  setFogColor(176, 208, 255)
  setCameraAngleAndDistance(-20, 0, 60)
  setPlayerPosition(START_X, START_Y, START_Z)
  setPlayerMovementWalk()
  -- Global variables (kept in saved games and across reloads) start at 0.
end

function lua_onUninitGame() end

-- One custom object type: 0, a coin.
function lua_getNbObjects() return 1 end

function lua_load_0()
  coinModel = load3DModel("obj_demo/gem.obj")
end

function lua_manage_0()
  -- Local variable 1 marks a coin already taken.
  if getObjectLocalVariable1() == 0 and getDistanceToPlayer() < 15 then
    setObjectLocalVariable1(1)
    addToGlobalVar("coins", 1)
    print("A coin!")
  end
end

function lua_draw_0()
  -- The coin being drawn is the current object: its own mark says whether
  -- it was taken.
  if getObjectLocalVariable1() == 0 then
    rotatePosition(0, (getTime() / 10) % 360, 0)
    draw3DModel(coinModel)
  end
end

function lua_unload_0()
  unload3DModel(coinModel)
  coinModel = nil
end

function lua_loop()
  clearBackground()
  draw3DWorld()
  draw2DWorld()

  -- B puts a stone cube just in front of the player's feet.
  if isEditorMode() == 0 and pressed("b") then
    local x, y, z = getPlayerPosition()
    local cx, cy, cz = math.floor(x / 10), math.floor(y / 10), math.floor(z / 10) - 2
    createCube(cx, cy, cz, cx + 1, cy + 1, cz + 1, BUILD_TYPE)
  end

  -- Falling into the sea brings the player back to the start.
  local _, y = getPlayerPosition()
  if y < -100 then setPlayerPosition(START_X, START_Y, START_Z) end

  -- The HUD, left out in the editor (A), whose "Menu" button sits top-right.
  if isEditorMode() == 0 then
    setColor(255, 255, 255, 255)
    drawText("Coins: " .. getGlobalVar("coins") .. "    B: build a cube", 10, 10)
  end
end
