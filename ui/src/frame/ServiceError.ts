/** A service reply outside 200–299. Only the text is kept; screens show it unchanged. */
export class ServiceError extends Error {
  constructor(message: string) {
    super(message)
    this.name = 'ServiceError'
  }
}
