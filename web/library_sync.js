// The ranking code makes each save durable with fdatasync. On disk the
// system does that; in the page the files live in memory, and durable means
// copied to the browser's IndexedDB, which the page does without making the
// program wait (the copy is ordered after any copy still under way).
mergeInto(LibraryManager.library, {
  __syscall_fdatasync: function (fd) {
    if (!FS.getStream(fd)) return -{{{ cDefine('EBADF') }}};
    Module.page.keepFiles();
    return 0;
  },
});
