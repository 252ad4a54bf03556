-- Frame-stepped tasks written as Lua functions: the function runs as a coroutine whose yields
-- tell the host what to wait for (nothing: the next frame; host.WaitForSeconds, host.WaitUntil,
-- host.WaitForEndOfFrame). The task belongs to the component that starts it and stops with it.
local Tasks = {}

-- The enumerator the host steps: MoveNext resumes the coroutine, Current is what it yielded.
function Tasks.body(fn)
  local routine = coroutine.create(fn)
  local body = {}
  function body:MoveNext()
    local ok, wait = coroutine.resume(routine)
    if not ok then error(wait, 0) end
    self.Current = wait
    return coroutine.status(routine) ~= "dead"
  end
  function body:Reset()
    routine = coroutine.create(fn)
  end
  return body
end

function Tasks.start(component, fn)
  return component:StartCoroutine(Tasks.body(fn))
end

return Tasks
