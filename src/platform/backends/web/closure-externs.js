// The names the game's script reaches outside itself, for Closure Compiler:
// the release link minifies laneway.js and renames whatever it does not know
// to come from outside (cmake/Web.cmake passes this file).

// web/index.html's calls for the game (WebPage.cpp).
var lanewayPage;
lanewayPage.notice = function (id, text) {};
lanewayPage.firstFrame = function () {};
lanewayPage.fatal = function (text, canRetry) {};
lanewayPage.safeArea = function () {};
lanewayPage.reducedMotion = function () {};
lanewayPage.pictureLost = function (lost) {};
lanewayPage.askingForUpright = function () {};
lanewayPage.progress = function (done, total) {};
lanewayPage.address = function () {};
lanewayPage.peekFragment = function () {};
lanewayPage.dropFragment = function () {};
lanewayPage.shareLink = function (link, text) {};
lanewayPage.shareOutcome = function () {};

// The page's storage (LocalStoragePrefStore.cpp), a global in browsers.
var localStorage;
