// Loaded before the unit test program under node (--pre-js): a stand-in for the
// page's localStorage, which node lacks, with switches that make it fail the
// ways browsers do. Tests reach it as globalThis.lanewayTestStorage.
(function () {
  function named(name) {
    var e = new Error(name + ' (test switch)');
    e.name = name;
    return e;
  }
  var storage = {
    items: new Map(),
    failWrites: null, // an error name, e.g. 'QuotaExceededError': setItem throws it
    failAccess: null, // an error name, e.g. 'SecurityError': reading localStorage throws it
    // A number: that many more changes (setItem, removeItem) reach the storage,
    // then every change throws, as if the page had been closed at that moment.
    changesLeft: null,
    change: function () {
      if (this.changesLeft === null) return;
      if (this.changesLeft <= 0) throw named('PageClosed');
      --this.changesLeft;
    },
    get length() { return this.items.size; },
    key: function (i) { return i >= 0 && i < this.items.size ? Array.from(this.items.keys())[i] : null; },
    getItem: function (k) { k = String(k); return this.items.has(k) ? this.items.get(k) : null; },
    setItem: function (k, v) {
      if (this.failWrites) throw named(this.failWrites);
      this.change();
      this.items.set(String(k), String(v));
    },
    removeItem: function (k) { this.change(); this.items.delete(String(k)); },
    clear: function () { this.items.clear(); }
  };
  globalThis.lanewayTestStorage = storage;
  Object.defineProperty(globalThis, 'localStorage', {
    configurable: true,
    get: function () {
      if (storage.failAccess) throw named(storage.failAccess);
      return storage;
    }
  });
})();
