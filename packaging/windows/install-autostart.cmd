@echo off
rem Starts the velmoran.exe beside this script at every log-on of this user:
rem writes its quoted path to the per-user Run key. "install-autostart.cmd
rem /remove" takes it out again. Double-click it, or run it from its folder.
rem The folder's name may hold blanks, %, &, ^ and !: the path only ever
rem reaches a command through a FOR variable, which is never parsed again.
setlocal DisableDelayedExpansion
cd /d "%~dp0" 2>nul
set "key=HKCU\Software\Microsoft\Windows\CurrentVersion\Run"
if /i "%~1"=="/remove" goto remove
if not "%~1"=="" goto usage
if not exist velmoran.exe (
  echo install-autostart: no velmoran.exe beside this script 1>&2
  exit /b 1
)
for /f "delims=" %%D in ('cd') do (
  reg add "%key%" /v velmoran /t REG_SZ /d "\"%%D\velmoran.exe\"" /f >nul
  if errorlevel 1 (
    echo install-autostart: could not write %key% 1>&2
    exit /b 1
  )
  echo wrote %key%\velmoran = "%%D\velmoran.exe": velmoran starts at your next log-on
)
exit /b 0
:remove
reg query "%key%" /v velmoran >nul 2>&1
if errorlevel 1 (
  echo nothing to remove: %key% has no velmoran value
  exit /b 0
)
reg delete "%key%" /v velmoran /f >nul 2>&1
if errorlevel 1 (
  echo install-autostart: could not remove %key%\velmoran 1>&2
  exit /b 1
)
echo removed %key%\velmoran: velmoran no longer starts at log-on
exit /b 0
:usage
echo usage: install-autostart.cmd [/remove] 1>&2
exit /b 2
